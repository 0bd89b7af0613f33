// In one run: a frame of 1,000 running shake-place tweens (a random offset per axis each frame)
// against a frame of 1,000 running linear move-toward tweens; and measuring a path of 100 points
// against one of 10 (20 samples a point, so about 10 times the work).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "bench/Tweening/TweenBench.h"
#include "bench/BenchSmoke.h"

// Holds two separate measurements that share one managed class. The first alternates two sets of
// launched tweens through Show and times whole frames from the native side. The second needs no
// objects or frames: Measure builds a path, times repeated MeasurePath calls with a Stopwatch and
// hands back the seconds. Setup fixes the random seed before launching, and it must run before
// Show, which walks the arrays it fills.
static const char kSource[] =
    "using System.Diagnostics;\n"
    "using KestoEngine;\n"
    "public static class BenchShakes {\n"
    "  static GameObject[] s_Shaken, s_Moved;\n"
    "  public static void Setup(int count) {\n"
    "    KestoEngine.Random.seed = 1;\n"
    "    s_Shaken = new GameObject[count]; s_Moved = new GameObject[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      s_Shaken[i] = new GameObject(\"Shaken\");\n"
    "      MotionTween.Launch(s_Shaken[i], MotionTween.CleanArgs(MotionTween.MakeArgs(\"kind\", \"jitter\", \"mode\", \"place\",\n"
    "        \"extent\", new Vector3(1, 1, 1), \"duration\", 1000f)));\n"
    "      s_Moved[i] = new GameObject(\"Moved\");\n"
    "      MotionTween.Launch(s_Moved[i], MotionTween.CleanArgs(MotionTween.MakeArgs(\"kind\", \"travel\", \"mode\", \"toward\",\n"
    "        \"place\", new Vector3(i, 1, 0), \"duration\", 1000f, \"easing\", \"linear\")));\n"
    "    }\n"
    "  }\n"
    "  public static void Show(bool shakes) {\n"
    "    for (int i = 0; i < s_Shaken.Length; i++) { s_Shaken[i].SetActive(shakes); s_Moved[i].SetActive(!shakes); }\n"
    "  }\n"
    "  public static int Running() { return MotionTween.runningTweens.Count; }\n"
    "  // Seconds of measuring a path of `points` points `calls` times.\n"
    "  public static double Measure(int points, int calls) {\n"
    "    var path = new Vector3[points];\n"
    "    for (int i = 0; i < points; i++) path[i] = new Vector3(i, (i % 3) * 0.5f, (i % 2) * 0.25f);\n"
    "    double sum = 0;\n"
    "    var watch = Stopwatch.StartNew();\n"
    "    for (int i = 0; i < calls; i++) sum += MotionTween.MeasurePath(path);\n"
    "    double seconds = watch.Elapsed.TotalSeconds;\n"
    "    return sum > 0 ? seconds : -1;\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    int count = 1000;
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    TweenBench bench;
    if (!LoadTweenBench("shakes", kSource, "BenchShakes", bench))
        return 1;
    MonoClass* klass = bench.klass;

    void* countArgument[] = { &count };
    CallBenchStatic(klass, "Setup", 1, countArgument);
    auto frame = [&] { StepTweenFrame(bench); };
    // The tweens begin in their first frame.
    frame();
    // Read after the first frame, since the tweens only begin there; a null result becomes 0 and
    // fails the check.
    MonoObject* running = CallBenchStatic(klass, "Running", 0, nullptr);
    const int live = running != nullptr ? *static_cast<int*>(mono_object_unbox(running)) : 0;
    // Shaken and moved objects each carry one tween, so the expected total is 2 * 1,000 = 2,000.
    if (live != 2 * count)
    {
        fprintf(stderr, "%d tweens are running, not %d\n", live, 2 * count);
        return 1;
    }

    double shaken = 1e9, moved = 1e9;
    for (int round = 0; round < 5; round++)
    {
        MonoBoolean shakes = 1;
        void* show[] = { &shakes };
        CallBenchStatic(klass, "Show", 1, show);
        // Absorbs the first frame after activation, so the timed loop covers only steady frames.
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        shaken = std::min(shaken, Seconds(start));
        // The argument array holds the address of this variable, so the next Show call sees the
        // new value.
        shakes = 0;
        CallBenchStatic(klass, "Show", 1, show);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        moved = std::min(moved, Seconds(start));
    }
    // These hold seconds for a whole batch of 200 calls, not for one call.
    double hundred = 1e9, ten = 1e9;
    for (int round = 0; round < 5; round++)
    {
        // Both sizes use the same 200 calls, so the work differs only in the length of the path.
        int points = 100, calls = 200;
        void* large[] = { &points, &calls };
        // The clock runs inside the managed method, which leaves the invoke and the building of
        // the path out of the result.
        MonoObject* seconds = CallBenchStatic(klass, "Measure", 2, large);
        // Measure returns -1 when the summed length is not positive. That value wins the minimum
        // and stays there, so one failed batch in any round is still visible after the loop.
        if (seconds != nullptr)
            hundred = std::min(hundred, *static_cast<double*>(mono_object_unbox(seconds)));
        // large has already been used by now, so reusing the variable for the short path does not
        // disturb the earlier call.
        points = 10;
        void* small[] = { &points, &calls };
        seconds = CallBenchStatic(klass, "Measure", 2, small);
        if (seconds != nullptr)
            ten = std::min(ten, *static_cast<double*>(mono_object_unbox(seconds)));
    }
    // Catches the -1 marker before it could be printed as a time or used in a ratio.
    if (hundred <= 0.0 || ten <= 0.0)
    {
        fprintf(stderr, "measuring the paths failed\n");
        return 1;
    }
    const double perFrame = 1e6 / frames;
    printf("1,000 jitter place tweens      %8.1f us per frame\n", shaken * perFrame);
    printf("1,000 travel toward tweens     %8.1f us per frame\n", moved * perFrame);
    printf("ratio shakes/moves             %8.2f\n", shaken / moved);
    // Divides by the 200 calls of a batch: 0.02 s becomes 100.0 us a call.
    printf("MeasurePath, 100 points        %8.1f us a call\n", hundred * 1e6 / 200);
    printf("MeasurePath, 10 points         %8.1f us a call\n", ten * 1e6 / 200);
    // Both totals cover 200 calls, so the call count cancels out of the ratio.
    printf("ratio 100/10 points            %8.2f\n", hundred / ten);
    return 0;
}
