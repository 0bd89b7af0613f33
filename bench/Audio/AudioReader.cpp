// In one run: the audio kit's request for 4,096 values (16 KB) of a script-made streamed clip,
// served through the managed reader callback on the shared reader array, against a 16 KB copy;
// and the collections the runtime ran over 10,000 such requests (the path allocates nothing).
// Beside it, what the request is made of: the same reader called from managed code on an array
// of the request's size, and a request to an empty reader (the engine's own path and copy).
// The reader's own loop is nearly all of it (floats evaluated in double precision, a local kept
// in memory by the JIT); the goal is that the engine adds at most a tenth to that work. Best and
// median of five rounds.
// Goal: the request at most 1.1 times the same reader called from managed code, and no collection over 10,000 requests
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/ExportGenerated/Audio/AudioBindings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "bench/EngineBench.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

static const char kSource[] =
    "using KestoEngine;\n"
    "public static class BenchReader {\n"
    "  static float s_Phase;\n"
    "  static void Read(float[] data) { float p = s_Phase; for (int i = 0; i < data.Length; i++) { data[i] = p; p += 0.001f; } s_Phase = p - (int)p; }\n"
    "  static void Empty(float[] data) { }\n"
    "  public static AudioClip Make() { return AudioClip.Create(\"Bench Reader\", 48000, 1, 48000, false, true, Read); }\n"
    "  public static AudioClip MakeEmpty() { return AudioClip.Create(\"Bench Empty Reader\", 48000, 1, 48000, false, true, Empty); }\n"
    // The reader's own work on an array of the request's size, called n times from managed code.
    "  public static int Direct(int n) { float[] data = new float[4096]; for (int i = 0; i < n; i++) Read(data); return (int)data[0]; }\n"
    "}\n";

static AudioClip* MakeClip(MonoClass* klass, const char* maker)
{
    MonoMethod* make = mono_class_get_method_from_name(klass, maker, 0);
    MonoObject* exception = nullptr;
    MonoObject* managedClip = make != nullptr ? mono_runtime_invoke(make, nullptr, nullptr, &exception) : nullptr;
    return managedClip != nullptr && exception == nullptr ? ScriptingObjectToObject<AudioClip>(managedClip) : nullptr;
}

int main(int argc, char** argv)
{
    int requests = argc > 1 ? atoi(argv[1]) : BenchCount(10000, 10);
    InstallPhysicsClassImplementations();
    InstallAudioClassImplementations();
    AddAudioBindingsRegistration();
    MonoClass* klass = LoadEngineBenchClass("reader", kSource, "BenchReader");
    if (klass == nullptr)
        return 1;
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    AudioManager* manager = static_cast<AudioManager*>(Object::CreateByClassID(AudioManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kAudioManager, manager);
    manager->Reset();
    AudioManager::SetManualMixForNextStart(true);
    manager->AwakeAfterLoad(0);
    AudioClip* clip = MakeClip(klass, "Make");
    AudioClip* empty = MakeClip(klass, "MakeEmpty");
    MonoMethod* direct = mono_class_get_method_from_name(klass, "Direct", 1);
    if (manager->GetKitSystem() == nullptr || clip == nullptr || clip->GetSound() == nullptr || empty == nullptr ||
        empty->GetSound() == nullptr || direct == nullptr)
    {
        fprintf(stderr, "the audio kit or the script-made clips are missing\n");
        return 1;
    }
    const unsigned kBytes = 4096 * sizeof(float);
    std::vector<float> out(4096), copy(4096, 0.5f);
    for (int i = 0; i < 100; i++)
    {
        ClipPCMReadCallback(clip->GetSound(), out.data(), kBytes);
        ClipPCMReadCallback(empty->GetSound(), out.data(), kBytes);
    }
    int collected = 0;
    double read = 1e9, copied = 1e9, own = 1e9, path = 1e9;
    std::vector<double> shares;
    for (int round = 0; round < 5; round++)
    {
        const int collections = mono_gc_collection_count(0);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < requests; i++)
            ClipPCMReadCallback(clip->GetSound(), out.data(), kBytes);
        const double readRound = Seconds(start);
        read = std::min(read, readRound);
        if (round == 0)
            collected = mono_gc_collection_count(0) - collections;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < requests; i++)
        {
            copy[size_t(i) & 4095] += 1.0f;
            memcpy(out.data(), copy.data(), kBytes);
        }
        copied = std::min(copied, Seconds(start));
        void* arguments[] = { &requests };
        MonoObject* exception = nullptr;
        start = std::chrono::steady_clock::now();
        mono_runtime_invoke(direct, nullptr, arguments, &exception);
        const double ownRound = Seconds(start);
        own = std::min(own, ownRound);
        shares.push_back(readRound / ownRound);
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < requests; i++)
            ClipPCMReadCallback(empty->GetSound(), out.data(), kBytes);
        path = std::min(path, Seconds(start));
    }
    printf("reader request of 4096 values %8.1f ns, 16 KB copy %8.1f ns, ratio %7.2f; collections over %d requests: %d\n",
        read * 1e9 / requests, copied * 1e9 / requests, read / copied, requests, collected);
    // What the request spends: the reader's own loop, and the engine's way to it and back.
    printf("the same reader called from managed code %8.1f ns; the engine's path (an empty reader) %6.1f ns, %5.2f copies (best)\n",
        own * 1e9 / requests, path * 1e9 / requests, path / copied);
    PrintBenchGoal("request / direct", shares, AtMost(1.1));
    PrintBenchGoal("collections over the requests", double(collected), double(collected), 1, AtMost(0.0), "%.0f");
    fflush(stdout);
    _Exit(0);
}
