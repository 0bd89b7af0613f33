#pragma once

// The internal calls of the managed Network, NetworkPlayer, NetworkViewID and
// NetworkMessageInfo. Added to the start-up's registrations once.
void AddNetworkBindingsRegistration();
