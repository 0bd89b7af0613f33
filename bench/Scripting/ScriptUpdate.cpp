// Update dispatch to script components: one frame of the Update list over 1,000 script
// behaviours (each a native component calling its script's Update through the method cache)
// against a native loop calling the same Update methods through their unmanaged thunks, and a
// managed loop that calls them directly, in the same run.
// Goal: the Update list at most 3 times the native thunk loop
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Compiles a C# counter script, attaches it to 1,000 game objects and times three ways of reaching
// its Update method. The setup fills a managed array with the script instances and copies their
// pointers to a native one, so the three paths call the same method on the same objects. The paths
// take turns within a round, and the thunk loop follows the list directly because their ratio is
// the one judged. UpdateAll keeps the managed loop inside one runtime call.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class Counter : MonoBehaviour {\n"
    "  public static int calls;\n"
    "  void Update() { calls++; }\n"
    "  public static void UpdateAll(Counter[] counters, int frames) {\n"
    "    for (int f = 0; f < frames; f++) for (int i = 0; i < counters.Length; i++) counters[i].Update();\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int behaviours = 1000;
    // The first argument, when given, replaces the count from BenchCount.
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    // The process ID in the name keeps runs that overlap in separate folders.
    std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-scriptupdate-" + std::to_string(getpid());
    std::string source = project + "/Counter.cs";
    // Puts the engine assembly, as a link, and the compiled script side by side in Managed. mcs
    // references the engine assembly from its own folder, since the script derives from
    // MonoBehaviour.
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '" + source + "'";
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }

    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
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
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return 1;
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    // Registered before the first Update pass, which also makes the deferred starts.
    SetManagerByIndex(kDelayedCallManager, calls);

    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames("Counter", "", "BenchScripts.dll");
    script->AwakeAfterLoad(4);
    MonoClass* counterClass = script->GetClass();
    if (counterClass == nullptr)
        return 1;
    // Typed as Counter[] and not as an object array, because that is the parameter type of
    // UpdateAll.
    MonoArray* counters = mono_array_new(mono_domain_get(), counterClass, behaviours);
    // The array is held by a plain native pointer for the rest of main. The pinned handle keeps it
    // alive and at one address, and its elements in turn keep the script instances reachable.
    uint32_t pin = mono_gchandle_new((MonoObject*)counters, true);
    for (int i = 0; i < behaviours; i++)
    {
        Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
        gameObject->Reset();
        gameObject->AwakeAfterLoad(4);
        gameObject->Activate();
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
        behaviour->Reset();
        gameObject->AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        behaviour->AwakeAfterLoad(4);
        // Read after SetScript and AwakeAfterLoad, when the behaviour has its script instance. The
        // store goes through the Mono macro, which tells the garbage collector about the new
        // reference.
        mono_array_setref(counters, i, behaviour->GetInstance());
    }
    MonoMethod* updateAll = mono_class_get_method_from_name(counterClass, "UpdateAll", 2);
    // An unmanaged thunk takes the instance, then the method's own parameters, then a place for an
    // exception. Update has no parameters, so two remain.
    typedef void (*UpdateThunk)(MonoObject* self, MonoException** exception);
    // The lookup goes by name and parameter count, so it finds Update although the script declares
    // it private.
    UpdateThunk update = reinterpret_cast<UpdateThunk>(
        mono_method_get_unmanaged_thunk(mono_class_get_method_from_name(counterClass, "Update", 0)));
    // A native copy of the references, so that the thunk loop does not pay for managed array
    // access on each call.
    dynamic_array<MonoObject*> instances;
    for (int i = 0; i < behaviours; i++)
        instances.push_back((MonoObject*)mono_array_get(counters, MonoObject*, i));
    MonoObject* exception = nullptr;

    // Warm up both paths (the first list pass also makes the deferred starts).
    GetBehaviourManager().Update();
    int one = 1;
    // mono_runtime_invoke takes a reference argument as the object pointer itself and a value type
    // as a pointer to the value, hence counters beside &one.
    void* warmArguments[] = { counters, &one };
    mono_runtime_invoke(updateAll, nullptr, warmArguments, &exception);

    // Calls the thunk once per instance before timing, so that its compilation does not fall into
    // the first round.
    for (MonoObject* instance : instances)
    {
        MonoException* raised = nullptr;
        update(instance, &raised);
    }

    double lists = 1e9, direct = 1e9, thunks = 1e9;
    std::vector<double> ratios;
    // A copy that is not const, since the argument array holds plain void pointers. It has to
    // outlive the rounds, because arguments keeps its address.
    int frameCount = frames;
    void* arguments[] = { counters, &frameCount };
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; frame++)
            GetBehaviourManager().Update();
        const double list = Seconds(start);
        lists = std::min(lists, list);
        start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; frame++)
            for (MonoObject* instance : instances)
            {
                // Reset for every call, so an exception reported by one instance does not carry
                // over to the next. The store is part of the thunk's timed cost.
                MonoException* raised = nullptr;
                update(instance, &raised);
            }
        const double thunk = Seconds(start);
        thunks = std::min(thunks, thunk);
        // Both times cover frames times 1,000 calls in the same round, so they divide without
        // scaling.
        ratios.push_back(list / thunk);
        start = std::chrono::steady_clock::now();
        // One runtime invoke covers the whole round. With 2,000 frames its entry cost is spread
        // over 2,000,000 Update calls, which leaves little but the managed loop.
        mono_runtime_invoke(updateAll, nullptr, arguments, &exception);
        direct = std::min(direct, Seconds(start));
    }
    // Nanoseconds per call for one second of round time. With 2,000 frames it is 1e9 / 2,000,000 =
    // 500, so a best round of 0.01 s prints as 5 ns.
    const double perCall = 1e9 / (double(frames) * behaviours);
    printf("behaviour list Update  %7.2f ns per behaviour per frame\n", lists * perCall);
    printf("native thunk loop      %7.2f ns per behaviour per frame\n", thunks * perCall);
    printf("managed direct Update  %7.2f ns per behaviour per frame\n", direct * perCall);
    PrintBenchGoal("ratio lists/thunks", ratios, AtMost(3.0));
    printf("ratio lists/direct     %7.2f\n", lists / direct);
    // Released only here, after the last use of counters, since the arguments for the managed loop
    // point at the array.
    mono_gchandle_free(pin);
    system(("rm -rf '" + project + "'").c_str());
    return 0;
}
