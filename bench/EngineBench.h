#pragma once

// Set-up of the benchmarks that hand engine objects to managed code: the runtime started on the
// engine's managed folder, every engine class registered, and a scripting manager that loaded the
// engine assembly and a C# source compiled against it.
#include <string>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// The class of the global namespace in the compiled source; null, with a message, when a step
// failed. Engine classes installed before the call get their managed classes. With
// againstFirstpass the source is compiled against the scripts' first-pass assembly (the UI kit,
// the tweening library) too, and that assembly is loaded before it.
inline MonoClass* LoadEngineBenchClass(const char* tag, const char* source, const char* className, bool againstFirstpass = false)
{
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-" + tag + "-" + std::to_string(getpid());
    const std::string firstpass = managed + "/Assembly-CSharp-firstpass.dll";
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'";
    if (againstFirstpass)
        command += " && ln -sf '" + firstpass + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'";
    command += " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll'"
        + (againstFirstpass ? " -r:'" + firstpass + "'" : std::string()) + " '" + project + "/Bench.cs'";
    setenv("KESTO_BENCH_SOURCE", source, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return nullptr;
    }
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return nullptr;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    if (againstFirstpass)
        manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(againstFirstpass ? 3 : 2) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", className) : nullptr;
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class %s could not be loaded\n", className);
    return klass;
}
