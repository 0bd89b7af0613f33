#pragma once

// The Application calls that need the device layer: the system language, the internet
// reachability and opening URLs (http, https and mailto only).
bool RegisterApplicationPlatformBindings();
// Adds the registration once; called from the shell's start-up before the runtime starts.
void AddApplicationPlatformBindingsRegistration();
