// links: KestoScripting KestoPhysics KestoAudio
// In one run: a frame of 1,000 running linear move-toward tweens (MotionTween components launched
// through MotionTween.Launch) against a frame in which 1,000 behaviours set the same positions
// directly in their Update.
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
#include "bench/EngineBench.h"

// Builds pairs of objects with the same end position, one moved by a tween and one by a
// BenchMover, and times engine frames that main steps by hand. Setup comes first, then one frame
// in which the tweens start, then the check that all of them run. After that Show switches one
// group on and the other off before each timed loop, so a loop pays for one group only. The
// 1000-second durations outlast a default run, whose 2,011 frames advance the clock by about 40 s.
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

// Advanced only by the frame lambda in main, so every frame is 20 ms of engine time however long
// it really takes.
static double s_Now = 0.0;
static double Clock() { return s_Now; }

// Null is the normal result of Setup and Show, which are void, so only the message on stderr tells
// of their failure.
static MonoObject* Call(MonoClass* klass, const char* name, int count, void** arguments)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, count);
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, arguments, &exception) : nullptr;
    if (method == nullptr || exception != nullptr)
        fprintf(stderr, "BenchTweens.%s failed\n", name);
    return result;
}

int main(int argc, char** argv)
{
    // Not const, because its address is handed to the managed call. The printed labels name 1,000,
    // so the two change together.
    int count = 1000;
    const int frames = argc > 1 ? atoi(argv[1]) : 200;
    // The tween component's sound and rigidbody steps bind to these.
    AddAudioSourceBindingsRegistration();
    AddRigidbodyBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("tweens", kSource, "BenchTweens", true);
    if (klass == nullptr)
        return 1;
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
    RegisterMonoScript(*tweenScript);

    TimeManager::SetRealTimeFunction(&Clock);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(5, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, calls);

    void* countArgument[] = { &count };
    Call(klass, "Setup", 1, countArgument);
    // The clock and the time manager move first, so that the updates see the new time. Startup
    // delayed calls run before the behaviours and the dynamic frame-rate ones after them.
    auto frame = [&] {
        s_Now += 0.02;
        time->Update();
        calls->Update(DelayedCallManager::kRunStartupFrame);
        GetBehaviourManager().Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    };
    // The tweens begin in their first frame.
    frame();
    MonoObject* running = Call(klass, "Running", 0, nullptr);
    // A failed call counts as 0 running tweens and so ends in the message below.
    const int live = running != nullptr ? *static_cast<int*>(mono_object_unbox(running)) : 0;
    if (live != count)
    {
        fprintf(stderr, "%d tweens are running, not %d\n", live, count);
        return 1;
    }

    double tweened = 1e9, direct = 1e9;
    for (int round = 0; round < 5; round++)
    {
        // A managed bool is one byte, hence MonoBoolean. The array holds the variable's address,
        // so setting it to 0 later reverses the second Show call without a new array.
        MonoBoolean tweens = 1;
        void* show[] = { &tweens };
        Call(klass, "Show", 1, show);
        // An untimed frame after the switch keeps one-off work that follows the activation out of
        // the timed loop.
        frame();
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        tweened = std::min(tweened, Seconds(start));
        tweens = 0;
        Call(klass, "Show", 1, show);
        frame();
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < frames; f++)
            frame();
        direct = std::min(direct, Seconds(start));
    }
    // With 200 frames this is 5,000, so a loop of 0.1 s prints as 500.0 us per frame.
    const double perFrame = 1e6 / frames;
    printf("1,000 travel toward tweens     %8.1f us per frame\n", tweened * perFrame);
    printf("1,000 behaviours moving direct %8.1f us per frame\n", direct * perFrame);
    // Above 1, a tween costs more per frame than a behaviour that sets its position itself.
    printf("ratio tweens/direct            %8.2f\n", tweened / direct);
    return 0;
}
