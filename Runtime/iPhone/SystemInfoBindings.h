#pragma once

// The internal calls of the managed SystemInfo: the device facts of the device layer and the
// graphics capabilities, read at the moment of the call.
bool RegisterSystemInfoBindings();
// Adds the registration once; the shell calls it at start-up, before the runtime starts.
void AddSystemInfoBindingsRegistration();
