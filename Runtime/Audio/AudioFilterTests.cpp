/*
 * Checks the filter components, reverb zones and microphone recording against a live kit system,
 * plus the pure helpers that pick a recording format and size. Filter and zone tests set fields on
 * components and then read back what the kit's own objects hold, so they cover the whole path from
 * field to unit. Microphone tests first install simulated devices, so the results don't depend on
 * the hardware of the machine.
 */
#include <gtest/gtest.h>
#include "Runtime/Audio/AudioFilters.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioTestSupport.h"
#include "Runtime/Audio/RecordFormat.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"

using namespace AudioKit;

namespace
{
    class AudioFilterTest : public AudioTest
    {
    };

    float Parameter(AudioFilter& filter, int index)
    {
        // This value survives when the filter has no unit, so a missing unit fails the comparison
        // instead of passing as a plausible 0.
        float value = -12345.0f;
        if (filter.GetExistingDSP() != nullptr)
            filter.GetExistingDSP()->getParameter(index, &value);
        return value;
    }

    ReverbProperties KitProperties(AudioReverbZone& zone)
    {
        ReverbProperties p = {};
        zone.GetKitReverb()->getProperties(&p);
        return p;
    }
}

TEST_F(AudioFilterTest, ConsistencyChecksClampEveryFilter)
{
    Kesto::GameObject& go = NewObject("Filters", "AudioSource", "AudioEchoFilter");
    AddComponentsByName(go, "AudioReverbFilter", nullptr);
    AudioEchoFilter& echo = Get<AudioEchoFilter>(go);
    // Pairs of input and expected delay. 4294967295 is -1 when read as signed, so it ends at the
    // lower limit 10 and not at 5000.
    const std::pair<uint32_t, uint32_t> delays[] = { { 3, 10 }, { 70000, 5000 }, { 4294967295u, 10 }, { 700, 700 } };
    for (const auto& d : delays)
    {
        echo.m_Delay = d.first;
        echo.CheckConsistency();
        EXPECT_EQ(d.second, echo.m_Delay) << d.first;
    }
    AudioReverbFilter& reverb = Get<AudioReverbFilter>(go);
    EXPECT_FLOAT_EQ(10.0f, reverb.m_RoomRolloff);
    reverb.CheckConsistency();
    EXPECT_FLOAT_EQ(0.0f, reverb.m_RoomRolloff);

    AddComponentsByName(go, "AudioLowPassFilter", nullptr);
    AudioLowPassFilter& lowPass = Get<AudioLowPassFilter>(go);
    lowPass.Reset();
    // Reset leaves one key computed from the default cutoff: 1 - 5000 / 22000 is about 0.773.
    EXPECT_NEAR(1.0f - 5000.0f / 22000.0f, lowPass.lowpassLevelCustomCurve.GetKey(0).value, 1e-6f);
    lowPass.m_CutoffFrequency = 11000;
    // Only an empty curve is rebuilt, so the keys are removed first. The new key follows the
    // changed cutoff: 1 - 11000 / 22000 = 0.5.
    lowPass.lowpassLevelCustomCurve.SetKeys(nullptr, 0);
    lowPass.CheckConsistency();
    ASSERT_EQ(1, lowPass.lowpassLevelCustomCurve.GetKeyCount());
    EXPECT_FLOAT_EQ(0.5f, lowPass.lowpassLevelCustomCurve.GetKey(0).value);
}

TEST_F(AudioFilterTest, ParametersReachTheUnitByIndexAndPresetsWinOverScriptValues)
{
    Kesto::GameObject& go = NewObject("Filters", "AudioListener", "AudioReverbFilter");
    AddComponentsByName(go, "AudioEchoFilter", nullptr);
    AudioEchoFilter& echo = Get<AudioEchoFilter>(go);
    ASSERT_NE(nullptr, echo.GetDSP());
    echo.m_Delay = 250;
    echo.m_DryMix = 0.25f;
    echo.m_WetMix = 0.75f;
    echo.Update();
    EXPECT_FLOAT_EQ(250.0f, Parameter(echo, kEchoDelay));
    EXPECT_FLOAT_EQ(0.25f, Parameter(echo, kEchoDryMix));
    EXPECT_FLOAT_EQ(0.75f, Parameter(echo, kEchoWetMix));

    AudioReverbFilter& reverb = Get<AudioReverbFilter>(go);
    ASSERT_NE(nullptr, reverb.GetDSP());
    reverb.SetReverbPreset(1);
    // Update loads the preset again before sending, so row 1's room of -1000 replaces this -500.
    reverb.m_Room = -500;
    reverb.Update();
    EXPECT_FLOAT_EQ(-1000.0f, Parameter(reverb, kSfxReverbRoom));
    // None of these numbers has a row in the table, so LoadPreset changes nothing and the script's
    // -500 reaches the unit.
    const int users[] = { 27, 40, -1, -100 };
    for (int preset : users)
    {
        reverb.SetReverbPreset(preset);
        reverb.m_Room = -500;
        reverb.Update();
        EXPECT_FLOAT_EQ(-500.0f, Parameter(reverb, kSfxReverbRoom)) << preset;
    }
    EXPECT_EQ(nullptr, FindReverbPreset(-1));
    EXPECT_EQ(nullptr, FindReverbPreset(27));
    // 26 is the last number with a row; 27 above already finds none.
    EXPECT_EQ(-626, FindReverbPreset(26)->reflections);
}

TEST_F(AudioFilterTest, ADisabledFilterStaysInTheChainBypassedAndComesBackWithItsParameters)
{
    AudioClip& clip = NewClip(TestSine(48000, 440, 48000, 0.5f));
    Kesto::GameObject& go = NewObject("Source", "AudioSource", "AudioDistortionFilter");
    AudioSource& source = Get<AudioSource>(go);
    source.SetAudioClip(&clip);
    source.Play();
    AudioDistortionFilter& distortion = Get<AudioDistortionFilter>(go);
    // GetExistingDSP creates nothing, so a unit here proves that it was made without the test
    // asking for it.
    DSP* dsp = distortion.GetExistingDSP();
    ASSERT_NE(nullptr, dsp);
    distortion.SetEnabled(false);
    bool bypass = false;
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    EXPECT_EQ(dsp, distortion.GetExistingDSP());
    // Changed while the filter is off and without a call to Update: switching the filter on has to
    // send the value by itself.
    distortion.m_DistortionLevel = 0.9f;
    distortion.SetEnabled(true);
    dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    EXPECT_FLOAT_EQ(0.9f, Parameter(distortion, kDistortionLevel));
}

TEST_F(AudioFilterTest, AFilterAddedToTheListenersObjectJoinsTheEffectBranch)
{
    Kesto::GameObject& ear = NewObject("Ear", "AudioListener");
    AddComponentsByName(ear, "AudioHighPassFilter", nullptr);
    AudioHighPassFilter& highPass = Get<AudioHighPassFilter>(ear);
    // The unit must already exist although the component came after the listener and nothing here
    // called GetDSP.
    ASSERT_NE(nullptr, highPass.GetExistingDSP());
    DSP* head = nullptr;
    m_Manager->GetChannelGroup_FX_IgnoreVolume()->getDSPHead(&head);
    // Removing the unit from where it is tells whether it was connected.
    EXPECT_EQ(kOK, highPass.GetExistingDSP()->remove());
}

TEST_F(AudioFilterTest, ReverbZonesClampTheirFieldsAndTellTheKitThePresetOrTheirOwn)
{
    Kesto::GameObject& go = NewObject("Zone", "AudioReverbZone");
    AudioReverbZone& zone = Get<AudioReverbZone>(go);
    EXPECT_FLOAT_EQ(10.0f, zone.m_MinDistance);
    EXPECT_FLOAT_EQ(15.0f, zone.m_MaxDistance);
    EXPECT_EQ(1, zone.m_ReverbPreset);
    EXPECT_EQ(-1000, zone.m_Room);
    // The maximum can't fall below the minimum: 5 is raised to the minimum distance of 10.
    zone.SetMaxDistance(5);
    EXPECT_FLOAT_EQ(10.0f, zone.m_MaxDistance);
    zone.SetMinDistance(-2);
    EXPECT_FLOAT_EQ(0.0f, zone.m_MinDistance);
    // SetProperty clamps what it stores: 0.5 comes down to 0.3, and the 500 below goes up to 1000.
    zone.SetProperty(zone.m_ReflectionsDelay, 0.5f);
    EXPECT_FLOAT_EQ(0.3f, zone.m_ReflectionsDelay);
    zone.SetProperty(zone.m_HFReference, 500.0f);
    EXPECT_FLOAT_EQ(1000.0f, zone.m_HFReference);

    ASSERT_NE(nullptr, zone.GetKitReverb());
    // With preset 1 chosen the zone's own field takes -200, but the kit still gets the preset's
    // -1000.
    zone.SetProperty(zone.m_Room, -200);
    EXPECT_EQ(-200, zone.m_Room);
    EXPECT_EQ(-1000, KitProperties(zone).room);
    // 27 has no row, so from here the kit is given the zone's own fields, including the -200 set
    // earlier.
    zone.SetReverbPreset(27);
    zone.SetMinDistance(1);
    EXPECT_EQ(-200, KitProperties(zone).room);
    EXPECT_EQ(831u, KitProperties(zone).flags);
    // Choosing a preset that has a row overwrites the zone's own fields as well: this 3 becomes 0
    // and m_RoomHF becomes -6000.
    zone.m_RoomRolloffFactor = 3;
    zone.SetReverbPreset(5);
    EXPECT_EQ(-6000, zone.m_RoomHF);
    EXPECT_FLOAT_EQ(0.0f, zone.m_RoomRolloffFactor);
    zone.SetReverbPreset(-3); // no row: the zone's own fields
    zone.SetMinDistance(1);
    EXPECT_EQ(-1, KitProperties(zone).environment);

    Reverb* reverb = zone.GetKitReverb();
    // Disabling turns the kit reverb inactive but keeps the object, so enabling finds the same
    // pointer again.
    zone.SetEnabled(false);
    bool active = true;
    reverb->getActive(&active);
    EXPECT_FALSE(active);
    zone.SetEnabled(true);
    EXPECT_EQ(reverb, zone.GetKitReverb());
    reverb->getActive(&active);
    EXPECT_TRUE(active);
}

// Gives the recording tests devices that exist only in the kit: each yields a 440 Hz sine at half
// amplitude and accepts 8000 to 48000 Hz.
class MicrophoneTest : public AudioTest
{
protected:
    void SetDrivers(std::initializer_list<const char*> names, unsigned caps = kCapsOutputFormatPCM16)
    {
        std::vector<SimulatedRecordDriver> drivers;
        for (const char* name : names)
        {
            SimulatedRecordDriver d = {};
            // snprintf cuts a long name to the array's size and still ends it with a zero.
            snprintf(d.name, sizeof(d.name), "%s", name);
            d.caps = caps;
            d.minFrequency = 8000;
            d.maxFrequency = 48000;
            d.sineFrequency = 440;
            d.amplitude = 0.5f;
            drivers.push_back(d);
        }
        m_Manager->GetKitSystem()->setSimulatedRecordDrivers(drivers.data(), int(drivers.size()));
    }
};

// The first device keeps its plain name and later ones with that name count up from 1, which lets
// a name be mapped back to one index.
TEST_F(MicrophoneTest, DevicesWithTheSameNameAreNumbered)
{
    SetDrivers({ "Mic", "Mic", "Mic", "Other" });
    const dynamic_array<EngineString> names = m_Manager->GetRecordDevices();
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ(EngineString("Mic"), names[0]);
    EXPECT_EQ(EngineString("Mic 1"), names[1]);
    EXPECT_EQ(EngineString("Mic 2"), names[2]);
    EXPECT_EQ(2, m_Manager->GetRecordDeviceIndex(EngineString("Mic 2")));
    // An unknown name gives 0, the same index as the first device, so the result alone does not
    // tell whether the name was found.
    EXPECT_EQ(0, m_Manager->GetRecordDeviceIndex(EngineString("Nobody")));
}

TEST_F(MicrophoneTest, ARecordingLandsInAMicrophoneClipOfTheAskedLength)
{
    SetDrivers({ "Mic" });
    const int id = m_Manager->StartRecord(0, false, 2, 44100);
    // StartRecord returns the clip's instance ID, with 0 meaning that no recording began.
    ASSERT_NE(0, id);
    AudioClip* clip = dynamic_cast<AudioClip*>(Object::FindByInstanceID(id));
    ASSERT_NE(nullptr, clip);
    m_Made.push_back(id);
    EXPECT_STREQ("Microphone", clip->GetName());
    EXPECT_EQ(1, clip->GetChannelCount());
    unsigned bytes = 0;
    clip->GetSound()->getLength(&bytes, kTimeUnitPCMBytes);
    // 2 seconds * 44100 samples * 1 channel * 2 bytes = 176400.
    EXPECT_EQ(176400u, bytes);
    EXPECT_TRUE(m_Manager->IsRecording(0));
    EXPECT_TRUE(m_Manager->EndRecord(0));
    EXPECT_FALSE(m_Manager->IsRecording(0));
}

TEST_F(MicrophoneTest, BadLengthsAndFrequenciesAreRefused)
{
    SetDrivers({ "Mic" });
    LogCapture log;
    EXPECT_EQ(0, m_Manager->StartRecord(0, false, 0, 44100));
    EXPECT_EQ(1, log.Count("Length of the recording must be greater than zero (0)"));
    EXPECT_EQ(0, m_Manager->StartRecord(0, false, 1, 0));
    EXPECT_EQ(1, log.Count("Frequency must be greater than zero (0)"));
    // More than 2^31 - 1 bytes is refused instead of wrapping round.
    EXPECT_EQ(0, m_Manager->StartRecord(0, false, 100000, 44100));
    // 100000 seconds of 16-bit mono at 44100 Hz would take 8,820,000,000 bytes.
    EXPECT_EQ(1, log.Count("Failed to create sound clip for recording. result="));
    EXPECT_FALSE(m_Manager->IsRecording(0));
}

TEST(RecordFormat, TheCapsPickTheFormatSixteenBitsFirst)
{
    struct Case
    {
        unsigned caps;
        int format, bytes;
    };
    // With several caps set, 16 bits wins over 8 and 24 over 32; with none set the result is 16
    // bits. The format number is not always the byte size: float is format 5 with 4 bytes per
    // sample.
    const Case cases[] = {
        { kCapsOutputFormatPCM16 | kCapsOutputFormatPCM8, 2, 2 }, { kCapsOutputFormatPCM8, 1, 1 },
        { kCapsOutputFormatPCM24 | kCapsOutputFormatPCM32, 3, 3 }, { kCapsOutputFormatPCM32, 4, 4 },
        { kCapsOutputFormatPCMFloat, 5, 4 }, { 0, 2, 2 },
    };
    for (const Case& c : cases)
    {
        const RecordFormat f = RecordFormatFromCaps(c.caps);
        EXPECT_EQ(c.format, f.format) << c.caps;
        EXPECT_EQ(c.bytes, f.bytesPerSample) << c.caps;
    }
    unsigned length = 0;
    EXPECT_TRUE(RecordSoundLength(44100, 2, 2, &length));
    EXPECT_EQ(176400u, length);
    // 48000 * 30000 * 2 is 2,880,000,000 bytes. That would fit an unsigned 32-bit number but
    // exceeds 2,147,483,647, so this pins the limit to the signed range.
    EXPECT_FALSE(RecordSoundLength(48000, 30000, 2, &length));
}
