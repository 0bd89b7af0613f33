// links: KestoScripting KestoPhysics KestoAudio
// In one run: 10,000 calls of the move damping step's short overload (a new argument table each)
// against 10,000 calls of its table version with one table reused; and counting the running tweens
// of one type (a prefix match on every registry table) against counting them all, over 1,000
// registered tweens.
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
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/ManagedBench.h"

// Compiles the C# class in this string into a temporary project, loads it into an engine started
// in this process and lets it time itself. Setup makes the object that the steps move and launches
// the tweens to be counted, alternating between travel and turn, so 500 of the 1,000 are of each
// sort. Measure launches no tweens of its own, so all five rounds count over the registry that
// Setup filled. Main takes the smallest time of each kind.
static const char kSource[] =
    "using System.Collections;\n"
    "using System.Diagnostics;\n"
    "using KestoEngine;\n"
    "public static class BenchSteps {\n"
    "  static GameObject s_Mover;\n"
    "  public static int Setup(int count) {\n"
    "    s_Mover = new GameObject(\"Mover\");\n"
    "    for (int i = 0; i < count; i++)\n"
    "      if (i % 2 == 0) MotionTween.TravelToward(new GameObject(\"Tweened\"), new Vector3(i, 1, 0), 1000f);\n"
    "      else MotionTween.TurnToward(new GameObject(\"Tweened\"), new Vector3(0, i, 0), 1000f);\n"
    "    return MotionTween.CountRunning();\n"
    "  }\n"
    "  // Seconds of: short overloads, table version, CountRunning(type), CountRunning(); and a checksum.\n"
    "  public static double[] Measure(int calls, int counts) {\n"
    "    var result = new double[5];\n"
    "    Vector3 place = new Vector3(5, 0, 0);\n"
    "    var watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < calls; i++) MotionTween.TravelStep(s_Mover, place, 1f);\n"
    "    result[0] = watch.Elapsed.TotalSeconds;\n"
    "    Hashtable args = MotionTween.MakeArgs(\"place\", place, \"duration\", 1f);\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < calls; i++) MotionTween.TravelStep(s_Mover, args);\n"
    "    result[1] = watch.Elapsed.TotalSeconds;\n"
    "    long sum = 0;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < counts; i++) sum += MotionTween.CountRunning(\"travel\");\n"
    "    result[2] = watch.Elapsed.TotalSeconds;\n"
    "    watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < counts; i++) sum += MotionTween.CountRunning();\n"
    "    result[3] = watch.Elapsed.TotalSeconds;\n"
    "    result[4] = sum + s_Mover.transform.position.x;\n"
    "    return result;\n"
    "  }\n"
    "}\n";

// Stays at 0 for the whole run: no frame is stepped, so the tweens are counted as launched,
// without being played.
static double s_Now = 0.0;
static double Clock() { return s_Now; }

// The parameter count is part of the lookup, so a changed C# signature needs a changed count at
// the call. A missing method or a managed exception is reported by name.
static MonoObject* Call(MonoClass* klass, const char* name, int count, void** arguments)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, count);
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (method == nullptr || exception != nullptr)
        fprintf(stderr, "BenchSteps.%s failed\n", name);
    return result;
}

int main(int argc, char** argv)
{
    int count = 1000;
    // Fixed, because the printed labels say 10,000; the command line changes only the number of
    // counts.
    const int calls = 10000;
    const int counts = argc > 1 ? atoi(argv[1]) : 2000;
    const std::string managed = ManagedFolder();
    const char* temporary = getenv("TMPDIR");
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::string project = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-tween-steps-" + std::to_string(getpid());
    const std::string firstpass = managed + "/Assembly-CSharp-firstpass.dll";
    // The links put the engine and firstpass assemblies beside the compiled BenchScripts.dll, so
    // Managed holds what the assembly list below names, apart from the placeholder.
    const std::string command = "mkdir -p '" + project + "/Managed' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + project + "/Bench.cs'"
        + " && ln -sf '" + managed + "/KestoEngine.dll' '" + project + "/Managed/KestoEngine.dll'"
        + " && ln -sf '" + firstpass + "' '" + project + "/Managed/Assembly-CSharp-firstpass.dll'"
        + " && mcs -nologo -optimize+ -target:library -out:'" + project + "/Managed/BenchScripts.dll' -r:'" + managed
        + "/KestoEngine.dll' -r:'" + firstpass + "' '" + project + "/Bench.cs'";
    // The shell started by system reads the source from this variable, so it must be in the
    // environment by then.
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
    InitializeMessageHandler();
    // Registration comes first, then the two initialization passes, and only after them are the
    // managers and the script asset created.
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();

    SetApplicationFolder(EngineString(project.c_str()));
    MonoManager* manager = KESTO_NEW(MonoManager, kMemManager)(kMemManager, kRegisterNow);
    // The order of these four entries counts: BenchScripts.dll is the fourth, and its image is
    // fetched below by index 3.
    manager->GetAssemblyNames().push_back("KestoEngine.dll");
    manager->GetAssemblyNames().push_back("KestoEditorPlaceholder.dll");
    manager->GetAssemblyNames().push_back("Assembly-CSharp-firstpass.dll");
    manager->GetAssemblyNames().push_back("BenchScripts.dll");
    const bool loaded = manager->ReloadAssembly(manager->GetAvailableAssemblies()) == MonoManager::kReloadSucceeded;
    // Each step runs only if the one before it succeeded, so a null klass stands for a failed
    // reload, image or class lookup.
    MonoImage* image = loaded ? manager->GetAssemblyImage(3) : nullptr;
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "", "BenchSteps") : nullptr;
    if (system(("rm -rf '" + project + "'").c_str()) != 0)
        fprintf(stderr, "could not remove %s\n", project.c_str());
    if (klass == nullptr)
    {
        fprintf(stderr, "the benchmark class BenchSteps could not be loaded\n");
        return 1;
    }
    // The script asset that adding a MotionTween by its class name finds.
    MonoScript* tweenScript = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    tweenScript->SetNames("MotionTween", "", "Assembly-CSharp-firstpass.dll");
    tweenScript->SetName("MotionTween");
    tweenScript->AwakeAfterLoad(4);
    if (tweenScript->GetClass() == nullptr)
    {
        fprintf(stderr, "no MotionTween class in the firstpass assembly\n");
        return 1;
    }
    // Registered only once its class is known, and before Setup, whose launches add MotionTween
    // components.
    RegisterMonoScript(*tweenScript);

    // Installed before the time manager is created and first updated, so its time comes from s_Now
    // and not from the wall clock.
    TimeManager::SetRealTimeFunction(&Clock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* delayed = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, delayed);

    time->Update();
    void* countArgument[] = { &count };
    MonoObject* registered = Call(klass, "Setup", 1, countArgument);
    // Setup returns CountRunning, so this passes only if all 1,000 launches were entered in the
    // registry at once, without a frame in between.
    if (registered == nullptr || *static_cast<int*>(mono_object_unbox(registered)) != count)
    {
        fprintf(stderr, "the tweens were not registered\n");
        return 1;
    }
    int callCount = calls, countCount = counts;
    void* measureArguments[] = { &callCount, &countCount };
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    for (int round = 0; round < 5; round++)
    {
        MonoObject* measured = Call(klass, "Measure", 2, measureArguments);
        if (measured == nullptr)
            return 1;
        // Points at the first element of the managed double array; the values are copied into best
        // before the next managed call.
        const double* seconds = reinterpret_cast<const double*>(mono_array_addr_with_size(reinterpret_cast<MonoArray*>(measured), sizeof(double), 0));
        // The fifth element is left out: it is a checksum of both kinds of count and the mover's x
        // position, not a time.
        for (int i = 0; i < 4; i++)
            best[i] = std::min(best[i], seconds[i]);
    }
    // This line and the next give totals for all 10,000 calls, so 0.01 s prints as 10000.0.
    printf("10,000 TravelStep short overloads    %8.1f us\n", best[0] * 1e6);
    printf("10,000 TravelStep, one table reused  %8.1f us\n", best[1] * 1e6);
    printf("ratio short/table                    %8.2f\n", best[0] / best[1]);
    // From here the times are per call: 0.02 s over 2,000 counts prints 10.000.
    printf("CountRunning(\"travel\"), 1,000 tweens %8.3f us a call\n", best[2] * 1e6 / counts);
    printf("CountRunning(), 1,000 tweens         %8.3f us a call\n", best[3] * 1e6 / counts);
    // Both loops make the same number of counts, so a figure above 1 is the extra cost of matching
    // the type.
    printf("ratio by type/all                    %8.2f\n", best[2] / best[3]);
    return 0;
}
