// In one run: a frame of 500 UITweener components (position tweens) on real time against the same
// 500 on scaled time (the real-time clock's cost), and one SpringPosition frame of 1 s against one
// of 1/60 s (the spring steps once a millisecond).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "Classes/ProcessEntry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "bench/EngineBench.h"
#include "bench/BenchSmoke.h"

// Compiles a C# class that creates two equal groups of tweens and one spring, then times their
// non-public Update methods through delegates. TweenFrames picks a group by its flag, while
// SpringFrames drives the single spring. The native side decides how long a frame appears to be:
// it sets the capture rate through SetCapture and then updates the time manager. The delegates are
// kept in statics, so Setup has to run before either frame loop.
static const char kSource[] =
    "using System; using System.Reflection; using KestoEngine;\n"
    "public static class BenchUITweens {\n"
    "  static Action[] s_Real; static Action[] s_Scaled; static Action s_Spring; static SpringPosition s_Spring_;\n"
    "  static Action[] Make(int count, bool real) {\n"
    "    MethodInfo update = typeof(UITweener).GetMethod(\"Update\", BindingFlags.Instance | BindingFlags.NonPublic);\n"
    "    var updates = new Action[count];\n"
    "    for (int i = 0; i < count; i++) {\n"
    "      UIPositionTween t = UIPositionTween.StartOn(new GameObject(\"Bench Tween\"), 1000f, new Vector3(i, 0, 0));\n"
    "      t.useRealTime = real; t.repeat = UITweener.TweenRepeat.Restart;\n"
    "      updates[i] = (Action)Delegate.CreateDelegate(typeof(Action), t, update);\n"
    "    }\n"
    "    return updates;\n"
    "  }\n"
    "  public static void Setup(int count) {\n"
    "    s_Real = Make(count, true); s_Scaled = Make(count, false);\n"
    "    s_Spring_ = SpringPosition.StartOn(new GameObject(\"Bench Spring\"), new Vector3(1000, 0, 0), 10f);\n"
    "    s_Spring = (Action)Delegate.CreateDelegate(typeof(Action), s_Spring_, typeof(SpringPosition).GetMethod(\"Update\", BindingFlags.Instance | BindingFlags.NonPublic));\n"
    "  }\n"
    "  public static void TweenFrames(int frames, bool real) {\n"
    "    Action[] updates = real ? s_Real : s_Scaled;\n"
    "    for (int f = 0; f < frames; f++) for (int i = 0; i < updates.Length; i++) updates[i]();\n"
    "  }\n"
    "  public static void SetCapture(int rate) { Time.captureFramerate = rate; }\n"
    "  // Each frame starts a run from the origin, so the spring never arrives.\n"
    "  public static void SpringFrames(int frames) {\n"
    "    Transform t = s_Spring_.transform;\n"
    "    for (int f = 0; f < frames; f++) { t.localPosition = Vector3.zero; s_Spring_.enabled = true; s_Spring(); }\n"
    "  }\n"
    "}\n";

int main(int argc, char** argv)
{
    // Frames per timed call for the tweens; the spring count further down is derived from it.
    int frames = argc > 1 ? atoi(argv[1]) : BenchCount(50, 2);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    AddShellInternalCallRegistrations();
    MonoClass* klass = LoadEngineBenchClass("uikit-tweens", kSource, "BenchUITweens", true);
    if (klass == nullptr)
        return 1;
    // The pointer is kept because no player loop runs here: time moves on only when main calls
    // Update on it.
    TimeManager* time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kTimeManager, time);
    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* tweens = mono_class_get_method_from_name(klass, "TweenFrames", 2);
    MonoMethod* capture = mono_class_get_method_from_name(klass, "SetCapture", 1);
    MonoMethod* springs = mono_class_get_method_from_name(klass, "SpringFrames", 1);
    if (setup == nullptr || tweens == nullptr || capture == nullptr || springs == nullptr)
        return 1;
    // Setup builds this many tweens twice, once for each clock, so 1,000 exist and a timed frame
    // touches 500 of them. They are set to restart, which keeps them at work through all the
    // rounds.
    int count = 500;
    void* setupArguments[] = { &count };
    CallBenchMethod(setup, setupArguments);

    int rate = 50;
    // The array holds the address of rate, not its value. Assigning rate later is enough to change
    // what the next SetCapture call receives.
    void* rateArguments[] = { &rate };
    // A capture rate of 50 makes a frame count as 1/50 s = 0.02 s, however long it really took.
    // The update after it makes that length current, and with no update between the timed frames
    // they share the same scaled step.
    CallBenchMethod(capture, rateArguments);
    time->Update();
    double real = 1e9, scaled = 1e9;
    for (int round = 0; round < 3; round++)
    {
        MonoBoolean yes = 1, no = 0;
        void* realArguments[] = { &frames, &yes };
        void* scaledArguments[] = { &frames, &no };
        // Both clocks are timed in each round and the smallest value is kept, which drops rounds
        // disturbed by other work on the machine.
        real = std::min(real, TimeBenchCall(tweens, realArguments, frames));
        scaled = std::min(scaled, TimeBenchCall(tweens, scaledArguments, frames));
    }

    // A spring frame updates one component where a tween frame updates 500, so more of them go
    // into one timed call: 50 tween frames become 200 spring frames.
    int springFrames = frames * 4;
    void* springArguments[] = { &springFrames };
    // The underscore keeps the name apart from the keyword short.
    double second = 1e9, short_ = 1e9;
    for (int round = 0; round < 3; round++)
    {
        // At one step a millisecond, a frame of 1 s takes about 1,000 steps and one of 1/60 s
        // about 17. The ratio can therefore approach 60, and the fixed cost of a call pulls it
        // below that.
        rate = 1;
        CallBenchMethod(capture, rateArguments);
        time->Update();
        second = std::min(second, TimeBenchCall(springs, springArguments, springFrames));
        rate = 60;
        CallBenchMethod(capture, rateArguments);
        // Without this update the spring would still see the 1 s frame set a few lines above.
        time->Update();
        short_ = std::min(short_, TimeBenchCall(springs, springArguments, springFrames));
    }
    // Real over scaled, so a value above 1 is the extra cost of the real-time clock: 60 us against
    // 50 us prints 1.20.
    printf("500 tweens a frame: real time %8.1f us, scaled time %8.1f us, ratio %6.2f\n", real * 1e6, scaled * 1e6, real / scaled);
    printf("one spring frame: 1 s %8.2f us, 1/60 s %8.2f us, ratio %6.2f\n", second * 1e6, short_ * 1e6, second / short_);
    fflush(stdout);
    SetGfxDevice(nullptr);
    _Exit(0);
}
