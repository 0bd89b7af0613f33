// In one run: a frame of 1,000 running linear move-toward tweens (MotionTween components launched
// through MotionTween.Launch) against a frame in which 1,000 behaviours set the same positions
// directly in their Update.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "bench/Tweening/TweenBench.h"
#include "bench/BenchSmoke.h"

// Runs C# source through Mono and times it from main, which calls Setup once, then in each round
// uses Show to activate one set of objects while the other is switched off. The objects stay in
// two static arrays, so Setup has to come before Show. Each frame goes through StepTweenFrame, and
// the fastest of five rounds per set is what gets printed.
static const char kSource[] =
    "using System.Collections;\n"
    "using KestoEngine;\n"
    "public class BenchMover : MonoBehaviour {\n"
    "  public Vector3 start, end; public float elapsed, duration = 1000f;\n"
    "  void Update() { elapsed += Time.deltaTime; transform.position = Vector3.Lerp(start, end, elapsed / duration); }\n"
    "}\n"
    "public static class BenchTweens {\n"
    "  static GameObject[] s_Tweened, s_Moved;\n"
    "  public static void Setup(int count) {\n"
    "    s_Tweened = new GameObject[count]; s_Moved = new GameObject[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      Vector3 end = new Vector3(i, 1, 0);\n"
    "      s_Tweened[i] = new GameObject(\"Tweened\");\n"
    "      MotionTween.Launch(s_Tweened[i], MotionTween.CleanArgs(MotionTween.MakeArgs(\"kind\", \"travel\", \"mode\", \"toward\",\n"
    "        \"place\", end, \"duration\", 1000f, \"easing\", \"linear\")));\n"
    "      s_Moved[i] = new GameObject(\"Moved\");\n"
    "      s_Moved[i].AddComponent<BenchMover>().end = end;\n"
    "    }\n"
    "  }\n"
    "  public static void Show(bool tweens) {\n"
    "    for (int i = 0; i < s_Tweened.Length; i++) { s_Tweened[i].SetActive(tweens); s_Moved[i].SetActive(!tweens); }\n"
    "  }\n"
    "  public static int Running() { return MotionTween.runningTweens.Count; }\n"
    "}\n";

int main(int argc, char** argv)
{
    // Mono takes the address of a value-type argument, so this needs to be a plain variable that
    // countArgument can point at.
    int count = 1000;
    const int frames = argc > 1 ? atoi(argv[1]) : BenchCount(200, 2);
    TweenBench bench;
    if (!LoadTweenBench("tweens", kSource, "BenchTweens", bench))
        return 1;
    MonoClass* klass = bench.klass;

    void* countArgument[] = { &count };
    CallBenchStatic(klass, "Setup", 1, countArgument);
    auto frame = [&] { StepTweenFrame(bench); };
    // The tweens begin in their first frame.
    frame();
    // The int comes back boxed; a null result is read as 0, which the check below turns into exit
    // code 1.
    MonoObject* running = CallBenchStatic(klass, "Running", 0, nullptr);
    const int live = running != nullptr ? *static_cast<int*>(mono_object_unbox(running)) : 0;
    // The BenchMover objects hold no tweens, so only the launched half is expected: exactly 1,000.
    if (live != count)
    {
        fprintf(stderr, "%d tweens are running, not %d\n", live, count);
        return 1;
    }

    // Starts above any realistic round time, so the first round replaces it.
    double tweened = 1e9, direct = 1e9;
    for (int round = 0; round < 5; round++)
    {
        MonoBoolean tweens = 1;
        void* show[] = { &tweens };
        CallBenchStatic(klass, "Show", 1, show);
        // One untimed frame after the switch keeps the first frame of newly activated objects out
        // of the measurement.
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        tweened = std::min(tweened, Seconds(start));
        // show already points at this variable, so changing it is enough to flip the argument.
        tweens = 0;
        CallBenchStatic(klass, "Show", 1, show);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        direct = std::min(direct, Seconds(start));
    }
    // With 200 frames this is 5,000, so a round of 0.1 s prints as 500.0 us per frame.
    const double perFrame = 1e6 / frames;
    printf("1,000 travel toward tweens     %8.1f us per frame\n", tweened * perFrame);
    printf("1,000 behaviours moving direct %8.1f us per frame\n", direct * perFrame);
    printf("ratio tweens/direct            %8.2f\n", tweened / direct);
    return 0;
}
