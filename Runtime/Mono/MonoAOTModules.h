#pragma once

#include <cstddef>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The ahead-of-time compiled modules of the managed assemblies. The build links them into the
// player with a generated table (one record per assembly of the Managed folder); the process
// entry registers them by assembly name before the runtime starts. An assembly without a
// usable module runs on the JIT.
struct LinkedAOTModule
{
    const char* assemblyName;
    // The module's record symbol; the runtime is given the pointer it holds.
    void** info;
};

// Called by the generated table of the program, before main.
void SetLinkedAOTModules(const LinkedAOTModule* modules, size_t count);
size_t GetLinkedAOTModuleCount();

// Registers the linked module of the assembly with the runtime, once; false when none is
// linked. Must run before the runtime starts.
bool RegisterAOTModuleOfAssembly(const char* assemblyName);

// At runtime start-up: registers the linked modules no name asked for, then logs one line
// naming the assemblies of the folder that have no module (their code is compiled at run
// time). Does nothing unless a registration was asked for: programs that never register run
// on the JIT without a word.
void RegisterRemainingAOTModules(const EngineString& managedFolder);

// The runtime's reports about its modules: a module it refuses (out of date, built for another
// runtime) is one logged line; other runtime messages go to the console. Installed before the
// runtime starts.
void InstallRuntimeLogHandler();

void ResetAOTModuleRegistrationForTests();
