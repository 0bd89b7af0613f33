#pragma once

// The internal calls of the managed Behaviour: its enabled flag.
bool RegisterBehaviourBindings();
