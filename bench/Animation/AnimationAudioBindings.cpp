// In one run: Animator.SetFloat by name (hashed on every call) against SetFloat by id, on a
// prepared animator; and AudioSource.volume written from managed code through its binding (the
// source playing, so each write also reaches its channel) against a write of a managed float field.
// Best and median of five interleaved rounds.
// Goal: the AudioSource.volume write at most 8 times a managed field write (the animator's ratio is printed, no goal)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/ExportGenerated/Animation/AnimatorBindings.h"
#include "Runtime/ExportGenerated/Animation/BoundAnimatorTestSupport.h"
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// The loops run inside managed code, so one native call covers n writes and its own cost is spread
// thin. The written value is (i & 1023) / 1024: i = 512 gives 0.5, i = 1023 gives 0.9990234375 and
// i = 1024 starts again at 0. It therefore stays below 1 and differs from one write to the next.
// Each method ends with a single read outside its loop.
static const char kSource[] =
    "using KestoEngine;\n"
    "public class BenchHolder { public float volume; }\n"
    "public static class BenchAudio {\n"
    "  static AudioSource s_Source; static BenchHolder s_Holder = new BenchHolder();\n"
    "  public static void Setup(AudioSource source) { s_Source = source; }\n"
    "  public static float Volumes(int n) { for (int i = 0; i < n; i++) s_Source.volume = (i & 1023) * 0.0009765625f; return s_Source.volume; }\n"
    "  public static float Fields(int n) { BenchHolder h = s_Holder; for (int i = 0; i < n; i++) h.volume = (i & 1023) * 0.0009765625f; return h.volume; }\n"
    "}\n"
    "public static class BenchAnimator {\n"
    "  static Animator s_Animator; static int s_Speed;\n"
    "  public static void Setup(Animator animator) { s_Animator = animator; s_Speed = Animator.StringToHash(\"Speed\"); }\n"
    "  public static float ByName(int n) { Animator a = s_Animator; for (int i = 0; i < n; i++) a.SetFloat(\"Speed\", (i & 1023) * 0.0009765625f); return a.GetFloat(s_Speed); }\n"
    "  public static float ById(int n) { Animator a = s_Animator; int id = s_Speed; for (int i = 0; i < n; i++) a.SetFloat(id, (i & 1023) * 0.0009765625f); return a.GetFloat(id); }\n"
    "}\n";

// Times one call of a static method, hence the null instance, and returns seconds. An exception is
// printed with the method's name, and the elapsed time is returned either way.
static double Run(MonoMethod* method, void** arguments)
{
    // Passing this address makes Mono hand a managed exception back here instead of treating it as
    // unhandled.
    MonoObject* exception = nullptr;
    const auto start = std::chrono::steady_clock::now();
    mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        fprintf(stderr, "%s raised\n", mono_method_get_name(method));
    return Seconds(start);
}

int main(int argc, char** argv)
{
    // The count serves twice: as the loop length of each timed call and as the divisor that turns
    // seconds into nanoseconds per write.
    int writes = argc > 1 ? atoi(argv[1]) : BenchCount(2000000, 2000);
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    InstallAnimationClassImplementations();
    AddAudioSourceBindingsRegistration();
    AddAnimatorBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("audio", kSource, "BenchAudio");
    if (klass == nullptr)
        return 1;
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    AudioManager* manager = static_cast<AudioManager*>(Object::CreateByClassID(AudioManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kAudioManager, manager);
    manager->Reset();
    // Set before AwakeAfterLoad, because it applies to the next start; the kit system is checked
    // after that call.
    AudioManager::SetManualMixForNextStart(true);
    manager->AwakeAfterLoad(0);
    if (manager->GetKitSystem() == nullptr)
    {
        fprintf(stderr, "the audio kit did not start\n");
        return 1;
    }
    AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    clip->Reset();
    clip->CreateUserSound(EngineString("Bench Tone"), 48000, 1, 48000, false, false);
    Kesto::GameObject& go = CreateGameObjectWithComponents("Bench Source", "Transform", "AudioSource", nullptr);
    AudioSource* source = static_cast<AudioSource*>(go.QueryComponentDerivedFrom(AudioSource::GetClassIDStatic()));
    source->SetAudioClip(clip);
    // Looping keeps the source playing however long the timed rounds last, so the volume writes do
    // not outlive the sound.
    source->SetLoop(true);
    source->Play();
    manager->Update();
    // Without a channel a volume write would do less work than the benchmark means to measure, so
    // the run stops here.
    if (source->GetMainChannel() == nullptr)
    {
        fprintf(stderr, "the source does not play\n");
        return 1;
    }

    MonoMethod* setup = mono_class_get_method_from_name(klass, "Setup", 1);
    MonoMethod* volumes = mono_class_get_method_from_name(klass, "Volumes", 1);
    MonoMethod* fields = mono_class_get_method_from_name(klass, "Fields", 1);
    if (setup == nullptr || volumes == nullptr || fields == nullptr)
        return 1;
    // A reference argument goes into the array as the object itself, while an int goes in by
    // address, as in warmArguments.
    void* setupArguments[] = { ScriptingObjectOfObject(source) };
    Run(setup, setupArguments);
    // The short calls let the methods be compiled by the JIT before the timed rounds, so that the
    // first round does not carry that cost.
    int warm = 1000;
    void* warmArguments[] = { &warm };
    Run(volumes, warmArguments);
    Run(fields, warmArguments);

    // The animator half, on the bound test animator.
    MonoClass* animatorClass = mono_class_from_name(mono_class_get_image(klass), "", "BenchAnimator");
    // Each lookup tolerates a missing class by giving null, so the single check below covers the
    // class, its methods and the animator.
    MonoMethod* animatorSetup = animatorClass != nullptr ? mono_class_get_method_from_name(animatorClass, "Setup", 1) : nullptr;
    MonoMethod* byName = animatorClass != nullptr ? mono_class_get_method_from_name(animatorClass, "ByName", 1) : nullptr;
    MonoMethod* byID = animatorClass != nullptr ? mono_class_get_method_from_name(animatorClass, "ById", 1) : nullptr;
    AnimatorBindingTests::BoundAnimator animator = AnimatorBindingTests::MakeBoundAnimator();
    if (animatorSetup == nullptr || byName == nullptr || byID == nullptr || animator.animator == nullptr || !animator.animator->IsPrepared())
    {
        fprintf(stderr, "the benchmark animator is not prepared\n");
        return 1;
    }
    void* animatorArguments[] = { ScriptingObjectOfObject(animator.animator) };
    // Setup must precede both loops: it stores the animator and the hash of "Speed", which ById
    // then uses without hashing again.
    Run(animatorSetup, animatorArguments);
    Run(byName, warmArguments);
    Run(byID, warmArguments);

    void* arguments[] = { &writes };
    // The starting values are in seconds and far above a real round, so the first round replaces
    // them.
    double named = 1e9, hashed = 1e9;
    for (int round = 0; round < 5; round++)
    {
        // Alternating the two methods within a round exposes both to the same drift in machine
        // speed.
        named = std::min(named, Run(byName, arguments));
        hashed = std::min(hashed, Run(byID, arguments));
    }
    // Seconds times 1e9 over the count gives the cost per write: 0.02 s for 2,000,000 writes
    // prints 10 ns. The ratio divides the two best times, which may come from different rounds.
    printf("Animator.SetFloat(string) %7.2f ns, SetFloat(int) %7.2f ns, ratio %8.2f\n", named * 1e9 / writes,
        hashed * 1e9 / writes, named / hashed);
    fflush(stdout);

    double bound = 1e9, field = 1e9;
    std::vector<double> ratios;
    for (int round = 0; round < 5; round++)
    {
        // The two runs are timed back to back, volume first, and their quotient is kept per round.
        // The goal is thus judged on five paired ratios, while the line of nanoseconds uses each
        // side's own minimum.
        const double b = Run(volumes, arguments), f = Run(fields, arguments);
        bound = std::min(bound, b);
        field = std::min(field, f);
        ratios.push_back(b / f);
    }
    printf("AudioSource.volume write %7.2f ns, managed field write %7.2f ns (best)\n", bound * 1e9 / writes, field * 1e9 / writes);
    PrintBenchGoal("AudioSource.volume write / field write", ratios, AtMost(8.0));
    fflush(stdout);
    // Ends the process without running static destructors or exit handlers. It need not flush
    // stdio either, which is why stdout is flushed just before.
    _Exit(0);
}
