// Coroutines and messages by name on 1,000 script components, each against its plain form in
// the same run: a coroutine resumed every frame by "yield return null" against an Update call
// doing the same work, and SendMessage by name against a direct call of the cached method.
// Goal: the coroutine at most 3 times the Update call
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Compiles two small C# scripts with mcs into a temporary project, starts the scripting runtime on
// it and puts 1,000 instances of both scripts on game objects of their own. A simulated clock and
// the frame lambda in main then drive either the Update list or the delayed calls that resume the
// coroutines, so the two costs are timed apart. Setup runs in a fixed order: compile, runtime,
// class tables, assemblies, managers, scripts, then objects.
static const char kSource[] =
    "using System.Collections;\n"
    "using KestoEngine;\n"
    "public class Updater : MonoBehaviour {\n"
    "  public static int work;\n"
    "  void Update() { work++; }\n"
    "}\n"
    "public class Looper : MonoBehaviour {\n"
    "  public static int work;\n"
    "  public void Go() { StartCoroutine(Loop()); }\n"
    "  IEnumerator Loop() { for (;;) { work++; yield return null; } }\n"
    "  public void Ping() { work++; }\n"
    "}\n";

// Simulated seconds. The frame lambda adds 0.02 per frame, so the engine sees the same time step
// however long a frame really takes; the measurements themselves read steady_clock.
static double s_Now = 0.0;
static double Clock() { return s_Now; }

// Builds an activated game object carrying one MonoBehaviour that runs the given script. The
// script is set before the behaviour's AwakeAfterLoad, and the object comes back through made,
// which is overwritten on every call.
static MonoBehaviour* AddBehaviour(MonoScript* script, Kesto::GameObject** made)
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
    *made = gameObject;
    return behaviour;
}

// Makes a script asset that refers to a class by name in the compiled assembly. It returns null
// when the class did not resolve, which main treats as a failed setup, so the assemblies have to
// be loaded first.
static MonoScript* MakeScript(const char* name)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames(name, "", "BenchScripts.dll");
    script->AwakeAfterLoad(4);
    return script->GetClass() != nullptr ? script : nullptr;
}

int main(int argc, char** argv)
{
    const int behaviours = 1000;
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(300, 2);
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-coroutines-" + std::to_string(getpid());
    std::string source = project + "/Bench.cs";
    // The steps are joined with && so that a failing one stops the rest and reaches the exit
    // status tested below. The C# text travels in an environment variable and is printed with
    // '%s', so its quotes and backslashes need no shell escaping.
    std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && mcs -nologo -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed + "/KestoEngine.dll' '" + source + "'";
    // Has to come before system(), because the child shell gets a copy of the environment as it
    // stands at that moment.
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
    // The same file name appears as the mcs output above and in SetNames in MakeScript; the three
    // have to change together.
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    if (manager->ReloadAssembly(manager->GetAvailableAssemblies()) != MonoManager::kReloadSucceeded)
        return 1;
    // Installed before the TimeManager is created, so that a reading taken during its creation
    // comes from the simulated clock too.
    TimeManager::SetRealTimeFunction(&Clock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);

    MonoScript* updater = MakeScript("Updater");
    MonoScript* looper = MakeScript("Looper");
    if (updater == nullptr || looper == nullptr)
        return 1;
    dynamic_array<Kesto::GameObject*> loopers;
    dynamic_array<MonoBehaviour*> loopBehaviours;
    for (int i = 0; i < behaviours; i++)
    {
        Kesto::GameObject* made = nullptr;
        AddBehaviour(updater, &made);
        MonoBehaviour* behaviour = AddBehaviour(looper, &made);
        // By now made holds the Looper's object, since the second AddBehaviour call replaced the
        // Updater's. The two arrays therefore match index by index.
        loopers.push_back(made);
        loopBehaviours.push_back(behaviour);
    }
    // Go is looked up once and invoked on 1,000 instances; it starts one endless Loop coroutine on
    // each of them.
    MonoMethod* go = mono_class_get_method_from_name(looper->GetClass(), "Go", 0);
    MonoObject* exception = nullptr;
    for (MonoBehaviour* behaviour : loopBehaviours)
        mono_runtime_invoke(go, behaviour->GetInstance(), nullptr, &exception);

    // Runs one simulated frame. Time moves first, then the start-up pass, then one of the two
    // workloads: the Update list for false, the per-frame delayed calls for true. The workloads
    // stay exclusive so that a timed round holds the cost of one of them.
    auto frame = [&](bool coroutines) {
        s_Now += 0.02;
        time->Update();
        calls->Update(DelayedCallManager::kRunStartupFrame);
        if (!coroutines)
            GetBehaviourManager().Update();
        else
            calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    };
    // Warm up (the first pass makes the deferred starts).
    frame(false);
    frame(true);

    // Start values far above a real round's time, so the first round replaces them and std::min
    // keeps the best from then on.
    double coroutine = 1e9, update = 1e9, byName = 1e9, direct = 1e9;
    std::vector<double> ratios;
    // Resolved through the first instance and used for the others as well, which works because
    // they share the Looper class.
    ScriptingMethodPtr ping = loopBehaviours[0]->FindMethod("Ping");
    for (int round = 0; round < 5; round++)
    {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame(true);
        const double coroutineRound = Seconds(start);
        coroutine = std::min(coroutine, coroutineRound);
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame(false);
        const double updateRound = Seconds(start);
        update = std::min(update, updateRound);
        // Paired within one round, so a slow spell of the machine tends to weigh on both halves of
        // the ratio.
        ratios.push_back(coroutineRound / updateRound);

        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            for (Kesto::GameObject* target : loopers)
                SendScriptMessage(*target, "Ping", nullptr);
        byName = std::min(byName, Seconds(start));
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            for (MonoBehaviour* behaviour : loopBehaviours)
                mono_runtime_invoke(ping->monoMethod, behaviour->GetInstance(), nullptr, &exception);
        direct = std::min(direct, Seconds(start));
    }
    // Both kinds of frame pay the clock and the start-up pass.
    const double perCall = 1e9 / (double(frames) * behaviours);
    // perCall turns seconds per round into nanoseconds per behaviour and frame. With 300 frames it
    // is 1e9 / 300,000, about 3,333, so a round of 0.003 s prints as 10 ns.
    printf("coroutine yield null   %7.2f ns per behaviour per frame\n", coroutine * perCall);
    printf("Update call            %7.2f ns per behaviour per frame\n", update * perCall);
    PrintBenchGoal("ratio coroutine/update", ratios, AtMost(3.0));
    printf("SendMessage by name    %7.2f ns per call\n", byName * perCall);
    printf("cached method call     %7.2f ns per call\n", direct * perCall);
    // Taken from the two best times and printed for information; the goal above is judged on the
    // per-round ratios.
    printf("ratio message/direct   %7.2f\n", byName / direct);
    system(("rm -rf '" + project + "'").c_str());
    return 0;
}
