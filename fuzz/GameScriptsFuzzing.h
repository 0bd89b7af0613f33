#pragma once

// The game's assembly on the embedded runtime, for the fuzz targets of its readers.
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"

// Starts the runtime and the engine with the engine's, the UI kit's and the game's assemblies
// loaded (the game's as the tests compile it, never in Data/Managed); the scripting manager, or
// null when they do not load.
inline MonoManager* StartGameScriptsForFuzzing()
{
    const std::string build = KESTO_FUZZ_BUILD_DIR;
    const std::string managed = build + "/Data/Managed";
    const std::string project = FuzzTempFolder() + "/Scripts";
    const std::string links = project + "/Managed";
    CreateDirectoryRecursive(EngineString(links.c_str()));
    symlink((managed + "/KestoEngine.dll").c_str(), (links + "/KestoEngine.dll").c_str());
    symlink((managed + "/Assembly-CSharp-firstpass.dll").c_str(), (links + "/Assembly-CSharp-firstpass.dll").c_str());
    symlink((build + "/ManagedTests/Assembly-CSharp.dll").c_str(), (links + "/Assembly-CSharp.dll").c_str());
    setenv("MONO_CRASH_NOFILE", "1", 1);
    setenv("MONO_DEBUG", "no-gdb-backtrace", 1);
    dynamic_array<EngineString> folders;
    folders.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(folders, folders[0]))
        return nullptr;
    StartFuzzEngine(true);
    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp.dll");
    SetManagerByIndex(kMonoManager, manager);
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return nullptr;
    return manager;
}
