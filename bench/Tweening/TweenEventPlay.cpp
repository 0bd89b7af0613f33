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
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "bench/Tweening/TweenBench.h"
#include "bench/BenchSmoke.h"

// Times launches and parameter reads inside the C# class held in this string, while LoadTweenBench
// does the engine set-up. Setup puts one tween on each of two hosts and leaves the event and the
// table in static fields, which Measure then uses, so it has to run first. Measure returns four
// times and a checksum in one array. Main repeats it five times and prints the smallest times with
// their ratios.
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

int main(int argc, char** argv)
{
    // A count on the command line takes the place of the one from BenchCount.
    const int calls = argc > 1 ? atoi(argv[1]) : BenchCount(300, 2);
    const int reads = 2000;
    TweenBench bench;
    // After a failure some pointers in bench can still be null, so nothing in it is used.
    if (!LoadTweenBench("tween-events", kSource, "BenchEvents", bench))
        return 1;
    // Installed once the load has succeeded and before Setup plays the event for the first time.
    InstallCoroutineServices();
    MonoClass* klass = bench.klass;
    TimeManager* time = bench.time;

    // The only time update of the run. StepTweenFrame is not called, so the clock stays at 0 and
    // no behaviour updates mix with the launches being timed.
    time->Update();
    MonoObject* stored = CallBenchStatic(klass, "Setup", 0, nullptr);
    // 27 is the size of the event's map: 17 entries up to repeat, nine for the begin, step and
    // done messages, and unscaledtime. Setup returns zero or a negative number when the launches
    // did not leave two tweens, so that case is caught here as well.
    if (stored == nullptr || *static_cast<int*>(mono_object_unbox(stored)) != 27)
    {
        fprintf(stderr, "the event does not hold 27 parameters\n");
        return 1;
    }
    int callCount = calls, readCount = reads;
    // Pointers to the two ints, in the order calls, reads that Measure declares.
    void* measureArguments[] = { &callCount, &readCount };
    // Far above any real time in seconds, so the first round replaces all four.
    double best[4] = { 1e9, 1e9, 1e9, 1e9 };
    // Taking the smallest time leaves out the first round's just-in-time compiling and much of the
    // disturbance by other processes. Each round clears its tweens at the end, so the registry
    // does not grow from round to round.
    for (int round = 0; round < 5; round++)
    {
        MonoObject* measured = CallBenchStatic(klass, "Measure", 2, measureArguments);
        if (measured == nullptr)
            return 1;
        // The elements lie one after another as plain doubles, so the first one's address is
        // enough to index the times.
        const double* seconds = reinterpret_cast<const double*>(mono_array_addr_with_size(reinterpret_cast<MonoArray*>(measured), sizeof(double), 0));
        for (int i = 0; i < 4; i++)
            best[i] = std::min(best[i], seconds[i]);
    }
    // The time is for all launches of a round: 0.006 s over 300 calls prints 20.00.
    printf("PlayEvent, 27 parameters (cached)    %8.2f us a call\n", best[0] * 1e6 / calls);
    printf("TravelToward, equal table            %8.2f us a call\n", best[1] * 1e6 / calls);
    // The number of calls is the same on both sides and cancels out.
    printf("ratio event/direct                   %8.2f\n", best[0] / best[1]);
    // Divided by reads, not calls: 0.002 s over 2,000 reads prints 1.000.
    printf("first Parameters read                %8.3f us a read\n", best[2] * 1e6 / reads);
    printf("later Parameters read                %8.3f us a read\n", best[3] * 1e6 / reads);
    // Tells how many cached reads take as long as one rebuild of the map.
    printf("ratio first/later                    %8.2f\n", best[2] / best[3]);
    return 0;
}
