#pragma once

// Set-up of the benchmarks that hand engine objects to managed code: the runtime started on the
// engine's managed folder, every engine class registered, and a scripting manager that loaded the
// engine assembly and a C# source compiled against it.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// An assembly the benchmark source is compiled against, loaded after the engine's and before the
// source's, in the order given; with symbols, the .mdb file beside it goes along.
struct BenchAssembly
{
    const char* name;
    std::string path;
    bool symbols;
};

// Build/ManagedTests, where the game's script assemblies are built.
inline std::string ManagedTestsFolder()
{
    return ManagedFolder() + "/../../ManagedTests";
}

// The class of the global namespace in the compiled source; null, with a message, when a step
// failed. Engine classes installed before the call get their managed classes.
inline MonoClass* LoadEngineBenchClass(const char* tag, const char* source, const char* className, const std::vector<BenchAssembly>& assemblies)
{
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-" + tag + "-" + std::to_string(getpid());
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'";
    std::string references = " -r:'" + managed + "/KestoEngine.dll'";
    for (const BenchAssembly& assembly : assemblies)
    {
        command += " && ln -sf '" + assembly.path + "' '" + project + "/Managed/" + assembly.name + "'";
        if (assembly.symbols)
            command += " && ln -sf '" + assembly.path + ".mdb' '" + project + "/Managed/" + assembly.name + ".mdb'";
        references += " -r:'" + assembly.path + "'";
    }
    command += " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll'" + references + " '" + project + "/Bench.cs'";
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
    for (const BenchAssembly& assembly : assemblies)
        manager->GetAssemblyNames().push_back(assembly.name);
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    MonoImage* image = loaded ? manager->GetAssemblyImage(2 + (int)assemblies.size()) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", className) : nullptr;
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
        fprintf(stderr, "the benchmark class %s could not be loaded\n", className);
    return klass;
}

// The same against the scripts' first-pass assembly (the UI kit, the tweening library) with
// againstFirstpass, and the game's script assembly after it with againstGame.
inline MonoClass* LoadEngineBenchClass(const char* tag, const char* source, const char* className, bool againstFirstpass = false, bool againstGame = false)
{
    std::vector<BenchAssembly> assemblies;
    if (againstFirstpass)
        assemblies.push_back({ "Assembly-CSharp-firstpass.dll", ManagedFolder() + "/Assembly-CSharp-firstpass.dll", false });
    if (againstGame)
        assemblies.push_back({ "Assembly-CSharp.dll", ManagedTestsFolder() + "/Assembly-CSharp.dll", false });
    return LoadEngineBenchClass(tag, source, className, assemblies);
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

// Calls a static method of one int argument that returns an int; -1, with a message, when it is
// missing, threw or gave nothing.
inline int CallBenchStaticInt(MonoClass* klass, const char* name, int argument)
{
    void* arguments[] = { &argument };
    MonoObject* result = CallBenchStatic(klass, name, 1, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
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

// Invokes a static method that returns an int; -1 when it threw or gave nothing.
inline int CallBenchInt(MonoMethod* method, void** arguments)
{
    MonoObject* result = CallBenchMethod(method, arguments);
    return result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// Seconds of one call divided among the count of steps it made.
inline double TimeBenchCall(MonoMethod* method, void** arguments, int count)
{
    const auto start = std::chrono::steady_clock::now();
    CallBenchMethod(method, arguments);
    return Seconds(start) / count;
}

// The same for a method taking the count of steps and a flag that picks the measured side.
inline double TimeBenchCall(MonoMethod* method, int count, bool flag)
{
    MonoBoolean value = flag ? 1 : 0;
    void* arguments[] = { &count, &value };
    return TimeBenchCall(method, arguments, count);
}

// The best of three rounds, each timing the method with its flag on, then off.
inline void TimeBenchFlagPair(MonoMethod* method, int count, double& on, double& off)
{
    on = off = 1e9;
    for (int round = 0; round < 3; round++)
    {
        on = std::min(on, TimeBenchCall(method, count, true));
        off = std::min(off, TimeBenchCall(method, count, false));
    }
}

// The shell's bindings and the rendering classes' implementations, which the UI kit's widgets
// reach; before the load, in a program linking the shell.
inline void InstallBenchShellClasses()
{
    AddShellInternalCallRegistrations();
    InstallShaderClassImplementation();
    InstallMaterialClassImplementation();
    InstallMeshClassImplementation();
    InstallRendererClassImplementations();
}

// A time manager and a delayed-call manager set as the engine's, which the scripts' behaviours
// and tweens reach; the time manager.
inline TimeManager* MakeBenchTimeManagers()
{
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, delayed);
    return time;
}

// Frames of the player loop's behaviour steps on a clock of its own, 30 frames a second: the time
// manager, the start-up delayed calls, the behaviours' Update, the frame-rate delayed calls. Made
// once, in place of MakeBenchTimeManagers.
class BenchFrames
{
public:
    BenchFrames()
    {
        TimeManager::SetRealTimeFunction(&Clock);
        m_Time = MakeBenchTimeManagers();
        m_Calls = GetDelayedCallManagerPtr();
    }

    void Step()
    {
        Now() += 1.0 / 30.0;
        m_Time->Update();
        m_Calls->Update(DelayedCallManager::kRunStartupFrame);
        GetBehaviourManager().Update();
        m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }

private:
    static double& Now()
    {
        static double now = 0.0;
        return now;
    }
    static double Clock() { return Now(); }

    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};

// A script asset for the class of that namespace in that assembly, which AddComponent by name
// finds; false, with a message, when the assembly has no such class.
inline bool RegisterBenchScript(const char* className, const char* nameSpace, const char* assembly)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    script->SetNames(className, nameSpace, assembly);
    script->SetName(className);
    script->AwakeAfterLoad(4);
    if (script->GetClass() == nullptr)
    {
        fprintf(stderr, "no %s class in %s\n", className, assembly);
        return false;
    }
    RegisterMonoScript(*script);
    return true;
}

// The script asset that AddComponent("MotionTween") finds, from the firstpass assembly.
inline bool RegisterBenchTweenScript()
{
    return RegisterBenchScript("MotionTween", "", "Assembly-CSharp-firstpass.dll");
}
