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
#include "bench/Tweening/TweenBench.h"
#include "bench/BenchSmoke.h"

// Times four loops inside one managed Measure call, so the cost of entering managed code stays out
// of them. Setup must run first: it creates the object that both TravelStep loops move and
// registers the tweens that both CountRunning loops count. The counts and the final position are
// folded into a checksum, which keeps the loops' results in use. main repeats Measure five times
// and keeps the best time of each loop.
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

int main(int argc, char** argv)
{
    int count = 1000;
    const int calls = 10000;
    const int counts = argc > 1 ? atoi(argv[1]) : BenchCount(2000, 2);
    TweenBench bench;
    if (!LoadTweenBench("tween-steps", kSource, "BenchSteps", bench))
        return 1;
    MonoClass* klass = bench.klass;
    TimeManager* time = bench.time;

    // main advances the clock only here and steps no frames, so the tweens are counted as
    // registered, without having been played.
    time->Update();
    void* countArgument[] = { &count };
    MonoObject* registered = CallBenchStatic(klass, "Setup", 1, countArgument);
    // Setup returns CountRunning() after launching 500 move and 500 turn tweens in turn, so any
    // other total means the counting loops would not cover 1,000 tweens.
    if (registered == nullptr || *static_cast<int*>(mono_object_unbox(registered)) != count)
    {
        fprintf(stderr, "the tweens were not registered\n");
        return 1;
    }
    // Mono needs addresses of writable variables, and calls and counts are const, hence the
    // copies.
    int callCount = calls, countCount = counts;
    void* measureArguments[] = { &callCount, &countCount };
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    for (int round = 0; round < 5; round++)
    {
        MonoObject* measured = CallBenchStatic(klass, "Measure", 2, measureArguments);
        if (measured == nullptr)
            return 1;
        // The elements of a double[] lie one after another, so the address of element 0 with the
        // element size gives direct access to them. They are read before the next managed call.
        const double* seconds = reinterpret_cast<const double*>(mono_array_addr_with_size(reinterpret_cast<MonoArray*>(measured), sizeof(double), 0));
        // Covers the four times and leaves out element 4, the checksum. Each loop keeps its own
        // minimum, so the four values may come from different rounds.
        for (int i = 0; i < 4; i++)
            best[i] = std::min(best[i], seconds[i]);
    }
    // This is the total for 10,000 calls, not the time of one: 0.02 s prints as 20000.0 us.
    printf("10,000 TravelStep short overloads    %8.1f us\n", best[0] * 1e6);
    printf("10,000 TravelStep, one table reused  %8.1f us\n", best[1] * 1e6);
    printf("ratio short/table                    %8.2f\n", best[0] / best[1]);
    // Here the total is divided by the number of calls, so 0.01 s over 2,000 counts prints as
    // 5.000 us.
    printf("CountRunning(\"travel\"), 1,000 tweens %8.3f us a call\n", best[2] * 1e6 / counts);
    printf("CountRunning(), 1,000 tweens         %8.3f us a call\n", best[3] * 1e6 / counts);
    printf("ratio by type/all                    %8.2f\n", best[2] / best[3]);
    return 0;
}
