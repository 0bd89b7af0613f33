#pragma once

// The internal calls of the managed LightProbeGroup: the player keeps no probe positions.
bool RegisterLightProbeGroupBindings();
