#pragma once

// The internal calls of KestoEngine.Screen over the device's screen manager.
bool RegisterScreenBindings();
// Adds the registration once; call before the runtime starts.
void AddScreenBindingsRegistration();
