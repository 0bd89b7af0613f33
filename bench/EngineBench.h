#pragma once

// Set-up of the benchmarks that hand engine objects to managed code: the runtime started on the
// engine's managed folder, every engine class registered, and a scripting manager that loaded the
// engine assembly and a C# source compiled against it.
#include <chrono>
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
// the tweening library) too, and that assembly is loaded before it; with againstGame, the game's
// script assembly as well, after it.
inline MonoClass* LoadEngineBenchClass(const char* tag, const char* source, const char* className, bool againstFirstpass = false, bool againstGame = false)
{
    const std::string managed = ManagedFolder();
    const std::string game = managed + "/../../ManagedTests/Assembly-CSharp.dll";
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-" + tag + "-" + std::to_string(getpid());
    const std::string firstpass = managed + "/Assembly-CSharp-firstpass.dll";
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'";
    if (againstFirstpass)
        command += " && ln -sf '" + firstpass + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'";
    if (againstGame)
        command += " && ln -sf '" + game + "' '" + project + "/Managed/Assembly-CSharp.dll'";
    command += " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll'"
        + (againstFirstpass ? " -r:'" + firstpass + "'" : std::string()) + (againstGame ? " -r:'" + game + "'" : std::string())
        + " '" + project + "/Bench.cs'";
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
    if (againstGame)
        manager->GetAssemblyNames().push_back("Assembly-CSharp.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(2 + (againstFirstpass ? 1 : 0) + (againstGame ? 1 : 0)) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", className) : nullptr;
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class %s could not be loaded\n", className);
    return klass;
}

// Calls a static method of the benchmark class; null, with a message, when it is missing or threw.
inline MonoObject* CallBenchStatic(MonoClass* klass, const char* name, int count, void** arguments)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, count);
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (method == nullptr || exception != nullptr)
        fprintf(stderr, "%s.%s failed\n", mono_class_get_name(klass), name);
    return result;
}

// Invokes a static method; the result, with a message when it threw.
inline MonoObject* CallBenchMethod(MonoMethod* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return result;
}

// Seconds of one call divided among the count of steps it made.
inline double TimeBenchCall(MonoMethod* method, void** arguments, int count)
{
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(method, arguments);
    return Seconds(start) / count;
}
