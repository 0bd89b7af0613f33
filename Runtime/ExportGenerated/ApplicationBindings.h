#pragma once

// The native side of KestoEngine.Application, except the three calls that need the device
// layer (language, reachability, opening URLs), which the shell registers.
bool RegisterApplicationBindings();

// Whether the managed log handler's hook is installed, and whether it is thread-safe.
bool IsApplicationLogHookInstalled();
bool IsApplicationLogHookThreaded();
