// A script's SendMessage("Ping") to a game object with a transform and one script handling it,
// against the script calling the same method directly, in one run: the time a call of each,
// best and median of five rounds, and the ratio.
// Goal: SendMessage at most 110 ns a call
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// Ping counts its calls, which lets main check that the messages really arrived. Run tests byName
// once, outside the loops, so the choice adds nothing to a single call. Setup goes through both
// paths ten times, so neither is compiled during a timed round.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchTarget : MonoBehaviour { public int calls; public void Ping() { calls++; } }\n"
    "public static class BenchMessages {\n"
    "  static BenchTarget s_Target; static GameObject s_Object;\n"
    "  public static void Setup() {\n"
    "    s_Object = new GameObject(\"Target\");\n"
    "    s_Target = s_Object.AddComponent<BenchTarget>();\n"
    "    Run(10, true); Run(10, false);\n"
    "  }\n"
    "  public static int Calls(int unused) { return s_Target.calls; }\n"
    "  public static void Run(int count, bool byName) {\n"
    "    if (byName) for (int i = 0; i < count; i++) s_Object.SendMessage(\"Ping\");\n"
    "    else for (int i = 0; i < count; i++) s_Target.Ping();\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    const int count = argc > 1 ? atoi(argv[1]) : BenchCount(200000, 20);
    // Installed by address, so it has to stay alive until it is taken out again at the end of
    // main.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    InstallBenchShellClasses();
    MonoClass* klass = LoadEngineBenchClass("send-message", kSource, "BenchMessages");
    if (klass == nullptr)
        return 1;
    MakeBenchTimeManagers()->Update();
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 0);
    MonoMethod* run = mono_class_get_method_from_name(klass, "Run", 2);
    if (setup == nullptr || run == nullptr)
        return 1;
    CallBenchMethod(setup, nullptr);
    // Read after Setup, whose 20 warm-up calls are thereby left out of the check below.
    const int before = CallBenchStaticInt(klass, "Calls", 0);

    double byName = 1e9, direct = 1e9;
    std::vector<double> sends;
    const int rounds = BenchCount(5, 1);
    for (int round = 0; round < rounds; round++)
    {
        // The result is already the time of a single call in seconds, so it is turned into
        // nanoseconds without dividing by count.
        const double send = TimeBenchCall(run, count, true);
        byName = std::min(byName, send);
        direct = std::min(direct, TimeBenchCall(run, count, false));
        sends.push_back(send * 1e9);
    }
    const int calls = CallBenchStaticInt(klass, "Calls", 0) - before;
    // Each round makes count calls by name and count direct ones: 5 * 2 * 200,000 = 2,000,000. A
    // message that doesn't reach the script would look very fast, so a wrong total ends the run
    // before a time is printed.
    if (calls != 2 * rounds * count)
    {
        fprintf(stderr, "the target took %d calls, not %d\n", calls, 2 * rounds * count);
        return 1;
    }
    printf("SendMessage(\"Ping\") from a script %8.1f ns, direct call %8.1f ns, ratio %6.1f (best)\n", byName * 1e9, direct * 1e9,
        byName / direct);
    // The goal is an absolute time, so the sends are judged by themselves and not by their ratio
    // to the direct call.
    PrintBenchGoal("SendMessage(\"Ping\") a call", sends, AtMost(110.0, " ns"), "%.1f");
    // _Exit doesn't flush standard output, so without this line results still in the buffer would
    // be lost, for example when written to a pipe.
    fflush(stdout);
    SetGfxDevice(nullptr);
    // Ends the process without running static destructors or exit handlers, so the engine and the
    // script runtime aren't torn down.
    _Exit(0);
}
