// The managed audio classes' calls, run from the managed test assembly on the audio kit's manual
// output: the tests move the DSP clock by mixing blocks, never by waiting.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <vector>
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/ExportGenerated/Audio/AudioBindings.h"
#include "Runtime/ExportGenerated/Audio/AudioFilterBindings.h"
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// The comma expression runs the three calls in order while this file's globals are initialised,
// before the tests run, and then yields true. The variable exists only to give the calls a place
// to run.
const bool s_Registered =
    (AddAudioSourceBindingsRegistration(), AddAudioBindingsRegistration(), AddAudioFilterBindingsRegistration(), true);

// The audio update (which starts scheduled sources) and then blocks of 1024 frames of the mix.
void Probe_Mix(int blocks)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    // One update comes before the whole run of blocks, not before each block: Probe_Mix(3) is one
    // update and then 3 * 1024 = 3072 frames, while three calls of Probe_Mix(1) update ahead of
    // every 1024 frames.
    manager->Update();
    manager->GetKitSystem()->mixBlocks(blocks, nullptr);
}

// Three input devices, the first two of one name.
void Probe_AddRecordDevices()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetKitSystem() == nullptr)
        return;
    std::vector<AudioKit::SimulatedRecordDriver> drivers;
    for (const char* name : { "Mic", "Mic", "Line" })
    {
        // Value-initialised, so any field not set below is zero.
        AudioKit::SimulatedRecordDriver d = {};
        // Bounded by the size of the name array and always terminated; a longer name would be cut.
        snprintf(d.name, sizeof(d.name), "%s", name);
        d.caps = AudioKit::kCapsOutputFormatPCM16;
        d.minFrequency = 8000;
        d.maxFrequency = 48000;
        d.sineFrequency = 440;
        d.amplitude = 0.5f;
        drivers.push_back(d);
    }
    manager->GetKitSystem()->setSimulatedRecordDrivers(drivers.data(), int(drivers.size()));
}

void Probe_RemoveRecordDevices()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->GetKitSystem() != nullptr)
        manager->GetKitSystem()->setSimulatedRecordDrivers(nullptr, 0);
}

// Values of the built-in reverb presets: room, roomHF and decay time.
int Probe_PresetRoom(int preset)
{
    // An unknown preset gives 0, which the caller can't tell from a preset whose room is 0.
    return FindReverbPreset(preset) != nullptr ? FindReverbPreset(preset)->room : 0;
}

int Probe_PresetRoomHF(int preset)
{
    return FindReverbPreset(preset) != nullptr ? FindReverbPreset(preset)->roomHF : 0;
}

float Probe_PresetDecayTime(int preset)
{
    return FindReverbPreset(preset) != nullptr ? FindReverbPreset(preset)->decayTime : 0.0f;
}

// The game clock moved on by the seconds (in frames of a hundredth of a second of real time,
// scaled by the time scale), with the due delayed calls after each frame.
void Probe_AdvanceGameTime(double seconds)
{
    TimeManager* time = GetTimeManagerPtr();
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    if (time == nullptr || calls == nullptr || time->GetTimeScale() <= 0.0f)
        return;
    const int rate = 100;
    // The time scale is the divisor, hence the return above for a scale of zero or less. At scale
    // 2, half a second needs 0.5 * 100 / 2 = 25 frames. Rounding matters because 0.29 * 100 comes
    // out just under 29 in binary, and a plain cast would lose a frame.
    const int frames = int(std::lround(seconds * rate / time->GetTimeScale()));
    const int savedRate = time->GetCaptureFramerate();
    time->SetCaptureFramerate(rate);
    for (int i = 0; i < frames; ++i)
    {
        time->Update();
        calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    time->SetCaptureFramerate(savedRate);
    // A last pass without a clock step; it runs even when the seconds round to 0 frames.
    calls->Update(DelayedCallManager::kRunDynamicFrameRate);
}

class AudioBindings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallPhysicsClassImplementations();
        InstallAudioClassImplementations();
        ASSERT_TRUE(ScriptingTests::EnsureScriptComponentsReady());
        // The cast to a void pointer drops the signature, so the compiler can't compare these
        // probes with their managed declarations. Name, parameters and return type have to be kept
        // in step by hand.
        RegisterInternalCall("KestoEngineTests.AudioProbe::Mix", (const void*)&Probe_Mix);
        RegisterInternalCall("KestoEngineTests.AudioProbe::AddRecordDevices", (const void*)&Probe_AddRecordDevices);
        RegisterInternalCall("KestoEngineTests.AudioProbe::RemoveRecordDevices", (const void*)&Probe_RemoveRecordDevices);
        RegisterInternalCall("KestoEngineTests.AudioProbe::PresetRoom", (const void*)&Probe_PresetRoom);
        RegisterInternalCall("KestoEngineTests.AudioProbe::PresetRoomHF", (const void*)&Probe_PresetRoomHF);
        RegisterInternalCall("KestoEngineTests.AudioProbe::PresetDecayTime", (const void*)&Probe_PresetDecayTime);
        RegisterInternalCall("KestoEngineTests.AudioProbe::AdvanceGameTime", (const void*)&Probe_AdvanceGameTime);
        m_Manager = CreateTestAudioManager();
        ASSERT_NE(nullptr, m_Manager);
        m_Calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // The slot has to be filled before managed code runs, since Probe_AdvanceGameTime returns
        // without moving the clock when there is no delayed call manager.
        SetManagerByIndex(kDelayedCallManager, m_Calls);
    }
    void TearDown() override
    {
        // Emptied before the object is destroyed, so the slot never holds a dangling pointer.
        SetManagerByIndex(kDelayedCallManager, nullptr);
        DestroySingleObject(m_Calls);
        DestroyTestAudioManager(m_Manager);
    }

    AudioManager* m_Manager = nullptr;
    DelayedCallManager* m_Calls = nullptr;
};
} // namespace

// SetUp runs once for the whole managed class, so its test methods share one audio manager and one
// delayed call manager.
TEST_F(AudioBindings, ManagedAudioSourceTests)
{
    ScriptingTests::RunManagedTestClass("AudioSourceTests");
}

TEST_F(AudioBindings, ManagedAudioClipTests)
{
    ScriptingTests::RunManagedTestClass("AudioClipTests");
}

TEST_F(AudioBindings, ManagedAudioSettingsTests)
{
    ScriptingTests::RunManagedTestClass("AudioSettingsTests");
}

TEST_F(AudioBindings, ManagedAudioFilterTests)
{
    ScriptingTests::RunManagedTestClass("AudioFilterTests");
}
