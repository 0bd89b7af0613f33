#pragma once

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The runtime version asked for. The player's documented version "v2.0.50727" does not exist
// in this runtime (it warns on every start and runs 4.0 anyway); the class libraries are the
// 4.5 profile.
#define KESTO_SCRIPTING_RUNTIME_VERSION "v4.0.30319"
#define KESTO_ROOT_DOMAIN_NAME "Kesto Root Domain"

// Starts the runtime once per process: prints the search path, loads the core library from the
// first assembly directory and creates the root domain, then registers every internal call.
// False when the core library is missing from the directories, the domain cannot be created
// or an internal call could not be registered.
bool StartScriptingRuntime(const dynamic_array<EngineString>& assemblyDirectories, const EngineString& configDirectory);
// Shuts the runtime down; it cannot be started again in the same process.
void StopScriptingRuntime();
bool IsScriptingRuntimeStarted();

// The directories given at start-up.
const dynamic_array<EngineString>& GetScriptingRuntimeDirectories();

// Whether an image comes from one of the start-up directories ("Platform assembly: ..."), by
// the text of its name before the last "/".
bool IsPlatformAssembly(const char* imageName);
