// In one run: a frame (updates and late updates) of 500 running travel-toward tweens that look at
// a target point, against a frame of 500 that do not; the difference over 500 is the look step
// of one tween (a running tween's late update turning its object). Best and median of five rounds.
// Goal: the look step of one tween at most 5.9 us
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/Tweening/TweenBench.h"
#include "bench/BenchGoal.h"

// Compares two equal sets of tweens that differ only in the look arguments, so subtracting their
// frame times isolates the turning work. main launches both sets with Setup, checks that they run,
// then alternates between them with Show for five rounds. Turned is read at the end to prove that
// the looking set really rotated, since otherwise the difference would measure nothing.
static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchLook {\n"
    "  static GameObject[] s_Looking, s_Plain;\n"
    "  public static void Setup(int count) {\n"
    "    s_Looking = new GameObject[count]; s_Plain = new GameObject[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      s_Looking[i] = new GameObject(\"Looking\");\n"
    "      MotionTween.Launch(s_Looking[i], MotionTween.CleanArgs(MotionTween.MakeArgs(\"kind\", \"travel\", \"mode\", \"toward\",\n"
    "        \"place\", new Vector3(i, 1, 0), \"duration\", 1000f, \"easing\", \"linear\", \"facetarget\", new Vector3(i + 30, 5, 50), \"faceduration\", 0.5f)));\n"
    "      s_Plain[i] = new GameObject(\"Plain\");\n"
    "      MotionTween.Launch(s_Plain[i], MotionTween.CleanArgs(MotionTween.MakeArgs(\"kind\", \"travel\", \"mode\", \"toward\",\n"
    "        \"place\", new Vector3(i, 1, 0), \"duration\", 1000f, \"easing\", \"linear\")));\n"
    "    }\n"
    "  }\n"
    "  public static void Show(bool looking) {\n"
    "    for (int i = 0; i < s_Looking.Length; i++) { s_Looking[i].SetActive(looking); s_Plain[i].SetActive(!looking); }\n"
    "  }\n"
    "  public static int Running() { return MotionTween.runningTweens.Count; }\n"
    "  // How far the first looking object has turned from where it started (degrees).\n"
    "  public static float Turned() { return Quaternion.Angle(Quaternion.identity, s_Looking[0].transform.rotation); }\n"
    "}\n";

int main(int argc, char** argv)
{
    int count = 500;
    // The lower bound of 1 covers a zero or a non-numeric argument, which atoi reads as 0, and
    // keeps the divisions by frames valid.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    TweenBench bench;
    if (!LoadTweenBench("look-step", kSource, "BenchLook", bench))
        return 1;
    MonoClass* klass = bench.klass;

    void* countArgument[] = { &count };
    CallBenchStatic(klass, "Setup", 1, countArgument);
    // The late behaviours are updated after the ordinary step, as the turning happens in late
    // update; without the second call the two sets would do the same measured work.
    auto frame = [&] {
        StepTweenFrame(bench);
        GetLateBehaviourManager().Update();
    };
    // The tweens begin in their first frame.
    frame();
    MonoObject* running = CallBenchStatic(klass, "Running", 0, nullptr);
    const int live = running != nullptr ? *static_cast<int*>(mono_object_unbox(running)) : 0;
    // Both sets are launched as tweens here, so 2 * 500 = 1,000 must be running.
    if (live != 2 * count)
    {
        fprintf(stderr, "%d tweens are running, not %d\n", live, 2 * count);
        return 1;
    }

    double looking = 1e9, plain = 1e9;
    std::vector<double> steps;
    for (int round = 0; round < 5; round++)
    {
        MonoBoolean look = 1;
        void* show[] = { &look };
        CallBenchStatic(klass, "Show", 1, show);
        // Untimed, so the cost of switching sets does not count towards the round.
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        // Kept apart from the running minimum because the difference below needs both times of the
        // same round.
        const double lookingRound = Seconds(start);
        looking = std::min(looking, lookingRound);
        look = 0;
        CallBenchStatic(klass, "Show", 1, show);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        const double plainRound = Seconds(start);
        plain = std::min(plain, plainRound);
        // Pairs the two halves of one round, so slow drift of the machine largely cancels. With
        // 100 frames, 0.50 s against 0.25 s gives 0.25 * 1e6 / (100 * 500) = 5.0 us. Noise can
        // make a single value negative.
        steps.push_back((lookingRound - plainRound) * 1e6 / (double(frames) * count));
    }
    // The last Show left the looking objects inactive, but their transforms still hold the
    // rotation reached earlier.
    MonoObject* turned = CallBenchStatic(klass, "Turned", 0, nullptr);
    const float angle = turned != nullptr ? *static_cast<float*>(mono_object_unbox(turned)) : 0.0f;
    // Written as a negated comparison so that NaN fails too; a null result counts as 0 degrees and
    // also fails.
    if (!(angle > 1.0f))
    {
        fprintf(stderr, "the looking tweens did not turn their objects (%.3f degrees)\n", angle);
        return 1;
    }
    const double perFrame = 1e6 / frames;
    printf("500 travel tweens looking at a point %8.1f us per frame, not looking %8.1f us, ratio %5.2f\n", looking * perFrame,
        plain * perFrame, looking / plain);
    // Takes all five per-round values, while the line above prints frame times from the best
    // rounds only.
    PrintBenchGoal("the look step of one tween", steps, AtMost(5.9, " us"));
    return 0;
}
