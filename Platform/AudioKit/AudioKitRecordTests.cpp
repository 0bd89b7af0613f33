/*
 * Checks recording from simulated devices into user-created sounds. The fixture installs three
 * drivers before each test, and Target makes the empty sound a recording writes into. A test
 * starts recording with recordStart and moves time forward with Mix, so positions follow the
 * number of mixed blocks and can be computed exactly. Drivers are addressed by their index in the
 * installed array.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <cmath>
#include <cstring>

namespace AudioKitTests
{
    namespace
    {
        SimulatedRecordDriver Driver(const char* name, unsigned int caps, float sine)
        {
            SimulatedRecordDriver d;
            // With everything zeroed and the copy limited to one byte less than the field, the
            // last byte stays zero, so a name that is too long is cut but still terminated.
            std::memset(&d, 0, sizeof(d));
            std::strncpy(d.name, name, sizeof(d.name) - 1);
            d.caps = caps;
            d.minFrequency = 8000;
            d.maxFrequency = 48000;
            d.sineFrequency = sine;
            d.amplitude = 0.5f;
            return d;
        }
    }

    class RecordTest : public ManualSystemFixture
    {
    protected:
        void SetUp() override
        {
            ManualSystemFixture::SetUp();
            // Drivers 0 and 1 share a name and differ in caps and sine, so only the index tells
            // them apart.
            const SimulatedRecordDriver drivers[] = {Driver("Mic", kCapsOutputFormatPCM16, 1000.0f), Driver("Mic", kCapsOutputFormatPCM8, 0.0f),
                Driver("Line in", kCapsOutputFormatPCMFloat, 500.0f)};
            ASSERT_EQ(system->setSimulatedRecordDrivers(drivers, 3), kOK);
        }

        Sound* Target(int frames, int rate)
        {
            CreateSoundExInfo info;
            std::memset(&info, 0, sizeof(info));
            info.size = sizeof(info);
            info.numChannels = 1;
            info.format = kFormatPCM16;
            info.defaultFrequency = rate;
            // The length is in bytes: mono 16-bit takes 2 per frame, so 1000 frames give 2000.
            info.length = unsigned(frames * 2);
            Sound* sound = nullptr;
            // EXPECT rather than ASSERT, because ASSERT can only return from a void function.
            EXPECT_EQ(system->createSound(nullptr, kModeOpenUser | kModeSoftware | kMode2D, &info, &sound), kOK);
            return sound;
        }
    };

    TEST_F(RecordTest, DriversComeFromTheSettings)
    {
        int count = 0;
        ASSERT_EQ(system->getRecordNumDrivers(&count), kOK);
        ASSERT_EQ(count, 3);
        char name[255];
        ASSERT_EQ(system->getRecordDriverInfo(1, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, "Mic");
        ASSERT_EQ(system->getRecordDriverInfo(2, name, sizeof(name)), kOK);
        EXPECT_STREQ(name, "Line in");
        unsigned int caps = 0;
        int low = 0, high = 0;
        ASSERT_EQ(system->getRecordDriverCaps(1, &caps, &low, &high), kOK);
        EXPECT_EQ(caps, unsigned(kCapsOutputFormatPCM8));
        EXPECT_EQ(low, 8000);
        EXPECT_EQ(high, 48000);
        // One past the last index is a missing device, while a negative index is an invalid
        // parameter.
        EXPECT_EQ(system->getRecordDriverCaps(3, &caps, &low, &high), kErrRecordDeviceMissing);
        EXPECT_EQ(system->getRecordDriverInfo(-1, name, sizeof(name)), kErrInvalidParam);
    }

    TEST_F(RecordTest, PositionFollowsTheMixedSamplesAndStopsAtTheEnd)
    {
        // 24 kHz into a 48 kHz mix: half a block's frames per block.
        Sound* sound = Target(1000, 24000);
        ASSERT_EQ(system->recordStart(0, sound, false), kOK);
        bool recording = false;
        ASSERT_EQ(system->isRecording(0, &recording), kOK);
        EXPECT_TRUE(recording);
        // Starts at 1 so that reading 0 proves the call wrote the value.
        unsigned int position = 1;
        ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
        EXPECT_EQ(position, 0u);
        Mix(3);
        ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
        EXPECT_EQ(position, 3 * kBlock / 2);
        // The recorded signal is the device's sine.
        void *p1, *p2;
        unsigned int l1, l2;
        ASSERT_EQ(sound->lock(0, 2000, &p1, &p2, &l1, &l2), kOK);
        const int16_t* samples = static_cast<const int16_t*>(p1);
        for (int i = 0; i < int(position); ++i)
            ASSERT_NEAR(samples[i] / 32768.0, 0.5 * std::sin(2 * 3.14159265358979 * 1000.0 * i / 24000.0), 1.0 / 16384) << i;
        // The first frame after the recorded ones must still hold the silence the target was
        // created with.
        EXPECT_EQ(samples[position], 0);
        ASSERT_EQ(sound->unlock(p1, p2, l1, l2), kOK);
        // Thirteen blocks in all make 6.5 blocks of frames, more than the target holds. Without
        // looping the recording ends itself and its position stays at the length instead of
        // wrapping to 0.
        Mix(10);
        ASSERT_EQ(system->getRecordPosition(0, &position), kOK);
        EXPECT_EQ(position, 1000u);
        ASSERT_EQ(system->isRecording(0, &recording), kOK);
        EXPECT_FALSE(recording);
    }

    TEST_F(RecordTest, LoopingRecordingWrapsUntilStopped)
    {
        Sound* sound = Target(300, 48000);
        ASSERT_EQ(system->recordStart(2, sound, true), kOK);
        Mix(2);
        unsigned int position = 0;
        ASSERT_EQ(system->getRecordPosition(2, &position), kOK);
        // The target runs at the mix rate, one frame per mixed frame, so the position is the mixed
        // total modulo 300: 512 mixed frames would give 212.
        EXPECT_EQ(position, (2 * kBlock) % 300);
        ASSERT_EQ(system->recordStop(2), kOK);
        bool recording = true;
        ASSERT_EQ(system->isRecording(2, &recording), kOK);
        EXPECT_FALSE(recording);
        // Mixing goes on after the stop, and the position must stay where it was.
        Mix(1);
        unsigned int after = 0;
        ASSERT_EQ(system->getRecordPosition(2, &after), kOK);
        EXPECT_EQ(after, position);
        // The recording plays like any other sound.
        Channel* channel = Play(sound);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), kOK);
        // A released target stops the recording that writes into it.
        ASSERT_EQ(system->recordStart(0, sound, true), kOK);
        ASSERT_EQ(sound->release(), kOK);
        ASSERT_EQ(system->isRecording(0, &recording), kOK);
        EXPECT_FALSE(recording);
        EXPECT_EQ(system->recordStart(5, sound, true), kErrRecordDeviceMissing);
    }
}
