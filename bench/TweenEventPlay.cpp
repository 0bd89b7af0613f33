// links: KestoScripting KestoPhysics KestoAudio
// In one run: PlayEvent of a tween event holding all 27 TravelToward parameters (its map cached)
// against TravelToward with an equal argument table (a new copy each call, as the event builds
// one), each after stopping the previous launch by its label; and the first read of the event's
// Parameters (the map rebuilt from the stored arrays) against later reads (the cached map).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"
#include "Runtime/ExportGenerated/Physics/RigidbodyBindings.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Writes the C# source in this string to a temporary project, compiles it with mcs, starts the
// scripting runtime and the engine in this process and calls the compiled class from main. Setup
// must come before Measure, because it fills the static hosts, event and table that Measure uses.
// The timing is done by Stopwatch inside the managed code, so the cost of invoking Measure from
// C++ is not in the figures. Main keeps the smallest time of each kind over five rounds.
static const char kSource[] =
    "using System.Collections;\n"
    "using System.Collections.Generic;\n"
    "using System.Diagnostics;\n"
    "using KestoEngine;\n"
    "public static class BenchEvents {\n"
    "  static GameObject s_EventHost, s_DirectHost;\n"
    "  static MotionTweenEvent s_Event;\n"
    "  static Hashtable s_Table;\n"
    "  static Dictionary<string, object> Map(GameObject host) {\n"
    "    var map = new Dictionary<string, object>();\n"
    "    map.Add(\"place\", new Vector3(5, 0, 0)); map.Add(\"waypoints\", new[] { Vector3.zero, new Vector3(1, 1, 0), new Vector3(5, 0, 0) });\n"
    "    map.Add(\"fromcurrent\", true); map.Add(\"xaxis\", 5f); map.Add(\"yaxis\", 0f); map.Add(\"zaxis\", 0f);\n"
    "    map.Add(\"facealong\", false); map.Add(\"facetarget\", new Vector3(0, 0, 10)); map.Add(\"faceduration\", 0.1f);\n"
    "    map.Add(\"leadfraction\", 0.05f); map.Add(\"onlyaxis\", \"y\"); map.Add(\"uselocal\", false); map.Add(\"duration\", 100f);\n"
    "    map.Add(\"pace\", 0f); map.Add(\"startdelay\", 0f); map.Add(\"easing\", MotionTween.EaseType.Linear);\n"
    "    map.Add(\"repeat\", MotionTween.LoopType.Once);\n"
    "    foreach (string key in new[] { \"begin\", \"step\", \"done\" }) {\n"
    "      map.Add(key + \"message\", \"OnNothing\"); map.Add(key + \"messagehost\", host); map.Add(key + \"messagearg\", \"x\"); }\n"
    "    map.Add(\"unscaledtime\", false);\n"
    "    return map;\n"
    "  }\n"
    "  public static int Setup() {\n"
    "    s_EventHost = new GameObject(\"Event\");\n"
    "    s_DirectHost = new GameObject(\"Direct\");\n"
    "    s_Event = s_EventHost.AddComponent<MotionTweenEvent>();\n"
    "    s_Event.playOnStart = false;\n"
    "    s_Event.eventName = \"bench\";\n"
    "    s_Event.Parameters = Map(s_EventHost);\n"
    "    s_Table = new Hashtable();\n"
    "    foreach (KeyValuePair<string, object> entry in Map(s_DirectHost)) s_Table.Add(entry.Key, entry.Value);\n"
    "    s_Table[\"label\"] = \"direct\";\n"
    "    s_Event.PlayEvent();\n"
    "    MotionTween.TravelToward(s_DirectHost, s_Table);\n"
    "    // Both launched: one tween on each host.\n"
    "    int launched = s_EventHost.GetComponents<MotionTween>().Length + s_DirectHost.GetComponents<MotionTween>().Length;\n"
    "    return launched == 2 ? s_Event.Parameters.Count : -launched;\n"
    "  }\n"
    "  // Seconds of: PlayEvent, TravelToward, first reads, later reads; and a checksum.\n"
    "  public static double[] Measure(int calls, int reads) {\n"
    "    var result = new double[5];\n"
    "    // The two sides take turns in blocks of ten, so that both meet the same registry.\n"
    "    var watch = new Stopwatch();\n"
    "    var direct = new Stopwatch();\n"
    "    for (int i = 0; i < calls; i += 10) {\n"
    "      watch.Start();\n"
    "      for (int j = 0; j < 10; j++) s_Event.PlayEvent();\n"
    "      watch.Stop();\n"
    "      direct.Start();\n"
    "      for (int j = 0; j < 10; j++) { MotionTween.StopLabeled(s_DirectHost, \"direct\"); MotionTween.TravelToward(s_DirectHost, new Hashtable(s_Table)); }\n"
    "      direct.Stop();\n"
    "    }\n"
    "    result[0] = watch.Elapsed.TotalSeconds;\n"
    "    result[1] = direct.Elapsed.TotalSeconds;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    long sum = 0;\n"
    "    for (int i = 0; i < reads; i++) { s_Event.parameterCache = null; sum += s_Event.Parameters.Count; }\n"
    "    result[2] = watch.Elapsed.TotalSeconds;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < reads; i++) sum += s_Event.Parameters.Count;\n"
    "    result[3] = watch.Elapsed.TotalSeconds;\n"
    "    foreach (MotionTween tween in s_EventHost.GetComponents<MotionTween>()) Object.DestroyImmediate(tween);\n"
    "    foreach (MotionTween tween in s_DirectHost.GetComponents<MotionTween>()) Object.DestroyImmediate(tween);\n"
    "    MotionTween.runningTweens.Clear();\n"
    "    result[4] = sum;\n"
    "    return result;\n"
    "  }\n"
    "}\n";

// Nothing in this program advances it, so the engine's clock stands at 0 and the 100-second tweens
// are launched and stopped but not played through.
static double s_Now = 0.0;
static double Clock() { return s_Now; }

// Finds a static method by name and parameter count, so the count must match the C# signature. A
// missing method gives null and a message; a value-type result comes back boxed, which is why main
// unboxes the int from Setup.
static MonoObject* Call(MonoClass* klass, const char* name, int count, void** arguments)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, count);
    MonoObject* exception = nullptr;
    // The methods are static, so no target object is passed. Handing over the exception pointer
    // makes a managed exception come back here to be reported instead of going unhandled.
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (method == nullptr || exception != nullptr)
        fprintf(stderr, "BenchEvents.%s failed\n", name);
    return result;
}

int main(int argc, char** argv)
{
    // Measure works in blocks of ten, so the default of 300 gives 30 blocks for each side in every
    // round.
    const int calls = argc > 1 ? atoi(argv[1]) : 300;
    const int reads = 2000;
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-tween-events-" + std::to_string(getpid());
    const std::string firstpass = managed + "/Assembly-CSharp-firstpass.dll";
    // The source comes through an environment variable and printf '%s', so the quotes and
    // backslashes of the C# text need no shell quoting. The steps are joined by &&, so a failed
    // folder, link or compile alike gives a non-zero status.
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && ln -sf '" + firstpass + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed
        + "/KestoEngine.dll' -r:'" + firstpass + "' '" + project + "/Bench.cs'";
    // Has to be set before system, since the shell inherits the environment as it is when it
    // starts.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }
    // The tween component's sound and rigidbody steps bind to these.
    AddAudioSourceBindingsRegistration();
    AddRigidbodyBindingsRegistration();
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(managed.c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    InstallScriptClassImplementations();
    InstallScriptComponentHooks();
    InstallCoroutineServices();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    // GetAssemblyImage below takes a position in this list: the engine is 0, the placeholder 1,
    // the firstpass assembly 2 and BenchScripts 3. An entry added before BenchScripts must change
    // that index too.
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    // A failed reload leaves the image null, and a null image leaves the class null, so the one
    // check of klass below covers all three steps. The namespace is empty because BenchEvents is
    // declared outside any.
    MonoImage* image = loaded ? manager->GetAssemblyImage(3) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", "BenchEvents") : nullptr;
    // Done before the check of klass, so the folder is removed whether or not the class was found.
    // A failed removal is only reported.
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
    {
        fprintf(stderr, "the benchmark class BenchEvents could not be loaded\n");
        return 1;
    }
    // The script asset that adding a MotionTween by its class name finds.
    MonoScript* tweenScript = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    tweenScript->SetNames("MotionTween", "", "Assembly-CSharp-firstpass.dll");
    tweenScript->SetName("MotionTween");
    tweenScript->AwakeAfterLoad(4);
    // Asked after the names are set and AwakeAfterLoad has run. Stopping here gives a clear
    // message before Setup tries to add the component.
    if (tweenScript->GetClass() == nullptr)
    {
        fprintf(stderr, "no MotionTween class in the firstpass assembly\n");
        return 1;
    }
    RegisterMonoScript(*tweenScript);

    TimeManager::SetRealTimeFunction(&Clock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, delayed);

    time->Update();
    MonoObject* stored = Call(klass, "Setup", 0, nullptr);
    // The map has 17 entries up to repeat, 3 times 3 message entries and unscaledtime, which makes
    // 27. When Setup does not find exactly two tweens it returns their number negated, such as -1
    // for one, which fails this test too.
    if (stored == nullptr || *static_cast<int*>(mono_object_unbox(stored)) != 27)
    {
        fprintf(stderr, "the event does not hold 27 parameters\n");
        return 1;
    }
    int callCount = calls, readCount = reads;
    // For value types mono_runtime_invoke takes pointers to the values, in the order of Measure's
    // parameters, hence the non-const copies.
    void* measureArguments[] = { &callCount, &readCount };
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    // Each figure keeps its own minimum, so the four may come from different rounds. Measure
    // destroys the hosts' tweens and clears the registry at its end, so a later round does not
    // start with launches left over from the one before.
    for (int round = 0; round < 5; round++)
    {
        MonoObject* measured = Call(klass, "Measure", 2, measureArguments);
        if (measured == nullptr)
            return 1;
        const double* seconds = reinterpret_cast<const double*>(mono_array_addr_with_size(reinterpret_cast<MonoArray*>(measured), sizeof(double), 0));
        // Only the first four elements are times. The fifth is the sum of the counts read, which
        // keeps those reads in use.
        for (int i = 0; i < 4; i++)
            best[i] = std::min(best[i], seconds[i]);
    }
    // Seconds become microseconds and are shared over the calls of one round: 0.003 s over 300
    // calls prints 10.00.
    printf("PlayEvent, 27 parameters (cached)    %8.2f us a call\n", best[0] * 1e6 / calls);
    printf("TravelToward, equal table            %8.2f us a call\n", best[1] * 1e6 / calls);
    // Both sides make the same number of launches, so the totals can be divided directly; above 1
    // the event is the slower one.
    printf("ratio event/direct                   %8.2f\n", best[0] / best[1]);
    printf("first Parameters read                %8.3f us a read\n", best[2] * 1e6 / reads);
    printf("later Parameters read                %8.3f us a read\n", best[3] * 1e6 / reads);
    printf("ratio first/later                    %8.2f\n", best[2] / best[3]);
    return 0;
}
