#pragma once

#include "Runtime/Utilities/EngineString.h"

// Engine-side access to the platform shell's services.

// Processors reported by the system (at least 1).
int GetProcessorCount();
// The user's documents folder (the persistent data path).
void GetUserDocumentsPath(EngineString& out);
// The user's caches folder (the temporary cache path).
void GetUserCachesPath(EngineString& out);
// The application's Library folder (parent of the download cache).
EngineString GetUserLibraryFolder();
// The application bundle's folder: the one the player was pointed at, else the executable's.
void GetApplicationBundlePath(EngineString& out);
