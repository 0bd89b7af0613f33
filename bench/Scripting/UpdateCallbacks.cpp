// In one run: one update-manager pass over 1,000 registered callbacks (each with its owner)
// against 1,000 direct delegate calls.
#include <cstdio>
#include <cstdlib>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// The managed source supplies both sides of the comparison, and main drives it through two entry
// points, Setup and Run. Setup puts 1,000 BenchOwner components on one GameObject and hands each
// owner's Tick both to the update manager and to s_Direct, so the two paths end in the same method
// on the same objects. It has to be called before Run, which reads the s_Direct and s_Manager that
// Setup fills. Setup closes with four rounds of each kind, so both paths have already executed
// when main starts timing.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchOwner : MonoBehaviour { public int calls; public void Tick(float delta) { calls++; } }\n"
    "public static class BenchUpdates {\n"
    "  static UpdateCallback[] s_Direct; static UpdateManager s_Manager;\n"
    "  public static void Setup() {\n"
    "    var owners = new GameObject(\"Owners\");\n"
    "    s_Direct = new UpdateCallback[1000];\n"
    "    for (int i = 0; i < 1000; i++) {\n"
    "      BenchOwner owner = owners.AddComponent<BenchOwner>();\n"
    "      UpdateManager.AddToUpdate(owner, 0, owner.Tick);\n"
    "      s_Direct[i] = owner.Tick;\n"
    "    }\n"
    "    s_Manager = UpdateManager.instance;\n"
    "    Run(4, true); Run(4, false);\n"
    "  }\n"
    "  // A round is one Update pass of the manager over its 1,000 owned callbacks, or the same\n"
    "  // 1,000 delegates called straight.\n"
    "  public static void Run(int rounds, bool managed) {\n"
    "    for (int r = 0; r < rounds; r++) {\n"
    "      if (managed) s_Manager.SendMessage(\"Update\");\n"
    "      else for (int i = 0; i < s_Direct.Length; i++) s_Direct[i](0.02f);\n"
    "    }\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    MonoClass* klass = LoadEngineBenchClass("update-callbacks", kSource, "BenchUpdates", true, true);
    if (klass == nullptr)
        return 1;
    MakeBenchTimeManagers()->Update();
    // The last argument of each lookup is the parameter count, so it must follow the signatures in
    // kSource: none for Setup, two for Run.
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Run", 2);
    if (setup == nullptr || run == nullptr)
        return 1;
    CallBenchMethod(setup, nullptr);

    double managed, direct;
    TimeBenchFlagPair(run, rounds, managed, direct);
    printf("1000 update-manager callbacks %8.1f us, 1000 direct delegate calls %8.1f us, ratio %6.2f\n",
        managed * 1e6, direct * 1e6, managed / direct);
    // _Exit skips stdio's own flush, so without this the result could be lost when stdout is a
    // pipe or a file.
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
