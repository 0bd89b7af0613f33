#include <chrono>
#include <cmath>
#include <thread>
#include <gtest/gtest.h>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/ScriptBuffers.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Testing/TestTimeScale.h"

using namespace ScriptingTests;
using namespace AudioKit;

namespace
{
    std::string CallStatic(const char* className, const char* method)
    {
        MonoMethod* m = GetTestMethod("KestoScripts", className, method, 0);
        if (m == nullptr)
            return "no method";
        MonoObject* exception = nullptr;
        MonoObject* result = mono_runtime_invoke(m, nullptr, nullptr, &exception);
        if (exception != nullptr)
            return "exception";
        if (result == nullptr)
            return "";
        char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(result));
        std::string out(text);
        mono_free(text);
        return out;
    }

    // Script filters on the runtime, over a kit that mixes on its own thread.
    class AudioScriptFilters : public ScriptComponentFixture
    {
    protected:
        void SetUp() override
        {
            InstallPhysicsClassImplementations();
            InstallAudioClassImplementations();
            ScriptComponentFixture::SetUp();
            m_Manager = CreateTestAudioManager(false);
            ASSERT_NE(nullptr, m_Manager);
            ASSERT_NE(nullptr, m_Manager->GetKitSystem());
        }
        void TearDown() override
        {
            ScriptComponentFixture::TearDown();
            DestroyTestAudioManager(m_Manager);
        }

        // A listener carrying the halving script filter and a source looping a constant signal
        // (every mixed block holds the same level) under it; the filter's behaviour, or null.
        MonoBehaviour* PlayThroughTheHalvingFilter(AudioSource*& playing)
        {
            AudioClip* clip = static_cast<AudioClip*>(Object::CreateByClassID(AudioClip::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
            m_Made.push_back(clip->GetInstanceID());
            clip->Reset();
            const std::vector<uint8_t> wav = MakeTestWav(std::vector<float>(4800, 0.5f), 1, 48000, 16);
            clip->SetAudioData(wav.data(), wav.size(), kSoundTypeWAV, 0, 0, false);
            if (!clip->LoadSound())
                return nullptr;
            Kesto::GameObject& ear = MakeGameObject();
            AddComponentsByName(ear, "Transform", "AudioListener", nullptr);
            MonoBehaviour* filter = AddScript(ear, MakeScript("HalvingAudioFilter"));
            if (filter == nullptr || filter->GetAudioCustomFilterDSP() == nullptr)
                return nullptr;
            // The helper binds the script after adding the component, so the listener's
            // added-component message found no filter yet: it collects its filters again, as a
            // restart does.
            static_cast<AudioListener*>(ear.QueryComponentDerivedFrom(AudioListener::GetClassIDStatic()))->ApplyFilters();
            Kesto::GameObject& speaker = MakeGameObject();
            AddComponentsByName(speaker, "Transform", "AudioSource", nullptr);
            playing = static_cast<AudioSource*>(speaker.QueryComponentDerivedFrom(AudioSource::GetClassIDStatic()));
            playing->SetAudioClip(clip);
            playing->SetLoop(true);
            playing->Play();
            return filter;
        }

        AudioManager* m_Manager = nullptr;
    };
}

TEST_F(AudioScriptFilters, OnAudioFilterReadHalvesTheEffectBranchOnTheMixerThread)
{
    CallStatic("HalvingAudioFilter", "Begin");
    AudioSource* playing = nullptr;
    MonoBehaviour* filter = PlayThroughTheHalvingFilter(playing);
    ASSERT_NE(nullptr, filter);
    AudioSource& source = *playing;

    const float expected = std::round(0.5f * 32767.0f) / 32768.0f * 0.70710678f * 0.5f;
    std::vector<float> wave(256, 0.0f);
    bool halved = false;
    for (int attempt = 0; attempt < 100 * Testing::TimeScale() && !halved; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_Manager->GetMasterGroup()->getWaveData(wave.data(), int(wave.size()), 0);
        halved = std::fabs(wave.front() - expected) < 1e-3f && std::fabs(wave.back() - expected) < 1e-3f;
    }
    EXPECT_TRUE(halved) << "the master group shows " << wave.back() << ", expected " << expected;
    // One call per block of 1024 stereo frames, none on the main thread.
    EXPECT_EQ("calls=some elsewhere=all length=2048 channels=2", CallStatic("HalvingAudioFilter", "Report"));

    // Disabled, the script is bypassed but stays in the chain.
    filter->SetEnabled(false);
    bool bypass = false;
    static_cast<DSP*>(filter->GetAudioCustomFilterDSP())->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    source.Stop(true);
}

// The main thread switches a script filter on and off while the mixer thread runs it: the mixer
// reads the filter's own flag, never the behaviour's, and follows it. Once off and the block in
// flight done, the script is not called again; on again, it is.
TEST_F(AudioScriptFilters, AFilterSwitchedWhileTheMixerRunsFollowsItsFlag)
{
    CallStatic("HalvingAudioFilter", "Begin");
    AudioSource* playing = nullptr;
    MonoBehaviour* filter = PlayThroughTheHalvingFilter(playing);
    ASSERT_NE(nullptr, filter);
    AudioSource& source = *playing;

    auto calls = [this] { return std::stoi(CallStatic("HalvingAudioFilter", "Calls")); };
    auto waitForCalls = [&](int above) {
        for (int attempt = 0; attempt < 100 * Testing::TimeScale(); ++attempt)
        {
            if (calls() > above)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    };
    ASSERT_TRUE(waitForCalls(0)) << "the mixer runs the filter";
    for (int i = 0; i < 400; ++i)
    {
        filter->SetEnabled(i % 2 == 1);
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    filter->SetEnabled(false);
    // A block lasts about 21 ms: one in flight may still finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const int off = calls();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(off, calls()) << "a switched-off filter's script is not called";
    filter->SetEnabled(true);
    EXPECT_TRUE(waitForCalls(off)) << "switched on again, it is";
    source.Stop(true);
}

TEST_F(AudioScriptFilters, ShortenedScriptBuffersKeepTheirTailThroughHeapChurn)
{
    ScriptBuffers buffers(4096, 512);
    ASSERT_TRUE(buffers.IsValid());
    MonoArray* array = buffers.GetFilterArray(100000);
    EXPECT_EQ(512u, mono_array_length(array)); // never more than the capacity
    float* data = reinterpret_cast<float*>(mono_array_addr_with_size(array, sizeof(float), 0));
    const int kStorage = ScriptBuffers::kMinimumStorage;
    // The whole storage, past the visible length too.
    uintptr_t* words = reinterpret_cast<uintptr_t*>(array);
    words[3] = kStorage;
    for (int i = 0; i < kStorage; ++i)
        data[i] = float(i) * 0.25f;
    EXPECT_EQ(array, buffers.GetFilterArray(128));
    EXPECT_EQ(128u, mono_array_length(array));
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ("", CallStatic("AudioHeapChurn", "Churn"));
    EXPECT_EQ(data, reinterpret_cast<float*>(mono_array_addr_with_size(buffers.GetFilterArray(512), sizeof(float), 0)));
    int damaged = 0;
    for (int i = 0; i < kStorage; ++i)
        damaged += data[i] != float(i) * 0.25f ? 1 : 0;
    EXPECT_EQ(0, damaged);
    EXPECT_EQ(4096u, mono_array_length(buffers.GetReaderArray(4096)));
}

TEST_F(AudioScriptFilters, AShutdownReleasesScriptFiltersOnObjectsWithoutSourceOrListener)
{
    Kesto::GameObject& loose = MakeGameObject();
    AddComponentsByName(loose, "Transform", nullptr);
    MonoBehaviour* filter = AddScript(loose, MakeScript("HalvingAudioFilter"));
    ASSERT_NE(nullptr, filter);
    ASSERT_NE(nullptr, filter->GetAudioCustomFilterDSP());
    m_Manager->ShutdownAudioSystem();
    // No unit may outlive the system that made it.
    EXPECT_EQ(nullptr, filter->GetAudioCustomFilterDSP());
    m_Manager->RestartAudioSystem();
    EXPECT_NE(nullptr, filter->GetOrCreateAudioCustomFilter());
}
