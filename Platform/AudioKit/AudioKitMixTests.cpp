/*
 * Checks the mixer's channels, groups, sounds and custom units by mixing whole blocks and
 * comparing output frames with known source frames. Most tests play a ramp, start the channel
 * paused, set it up, unpause it and then call Mix, so that the settings hold from the first
 * sample. Panning hard left makes the left output equal the source, which shows exactly which
 * source frame was heard. Source frames are used up block by block, so the number of Mix calls
 * before a check decides which frame it expects.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace AudioKitTests
{
    namespace
    {
        // Neighbouring ramp samples differ by 1/2048, about 0.00049, so a mix that is one frame
        // off fails. At a gain of 0.25 the step is still 0.00012; much smaller gains would hide
        // such a slip.
        const float kTolerance = 1e-4f;
        const float kPi = 3.14159265358979f;

        // A ramp whose every sample is distinct, so a frame shows where it came from.
        std::vector<float> Ramp(int frames, float step = 1.0f / 2048.0f)
        {
            // Counting from i + 1 keeps the first frame above zero, so it can be told from
            // silence.
            std::vector<float> out(static_cast<size_t>(frames));
            for (int i = 0; i < frames; ++i)
                out[size_t(i)] = float(i + 1) * step;
            return out;
        }

        // The callback is a plain function with no user pointer, so it shares its gain and its
        // last arguments with the tests through these globals. They outlive a test, so each test
        // sets the ones it depends on before it mixes.
        float g_RolloffGain = 1.0f;
        float g_RolloffDistance = -1.0f;
        Channel* g_RolloffChannel = nullptr;
        float HalfRolloff(Channel* channel, float distance)
        {
            g_RolloffChannel = channel;
            g_RolloffDistance = distance;
            return g_RolloffGain;
        }
    }

    // Gives the tests below their own suite name while adding nothing to the fixture.
    typedef ManualSystemFixture MixTest;

    TEST_F(MixTest, VolumeAndPanLawGiveTheDocumentedGains)
    {
        // A mono source follows an equal-power law: with angle (pan + 1) * pi / 4, left is the
        // cosine and right the sine, so pan 0.5 gives about 0.383 and 0.924. A stereo source is
        // balanced instead: the side panned away from drops linearly and the other keeps its
        // level. At volume 0.25 and pan 0.5 that is 0.125 left and 0.25 right.
        const struct
        {
            float volume, pan;
            int channels;
            float left, right; // gain applied to the (left) source
        } cases[] = {
            {1.0f, 0.0f, 1, std::cos(kPi / 4), std::sin(kPi / 4)},
            {0.5f, 0.0f, 1, 0.5f * std::cos(kPi / 4), 0.5f * std::sin(kPi / 4)},
            {1.0f, -1.0f, 1, 1.0f, 0.0f},
            {1.0f, 1.0f, 1, 0.0f, 1.0f},
            {1.0f, 0.5f, 1, std::cos(1.5f * kPi / 4), std::sin(1.5f * kPi / 4)},
            {1.0f, 0.0f, 2, 1.0f, 1.0f},
            {0.25f, 0.5f, 2, 0.25f * 0.5f, 0.25f},
            {1.0f, -1.0f, 2, 1.0f, 0.0f},
        };
        for (const auto& c : cases)
        {
            const std::vector<float> mono = Ramp(int(kBlock));
            std::vector<float> samples;
            // A stereo source carries the same ramp in both channels, so one reference array
            // serves both sides.
            for (float v : mono)
                for (int k = 0; k < c.channels; ++k)
                    samples.push_back(v);
            Sound* sound = MakeSound(samples, c.channels);
            Channel* channel = Play(sound, true);
            ASSERT_EQ(channel->setVolume(c.volume), kOK);
            ASSERT_EQ(channel->setPan(c.pan), kOK);
            ASSERT_EQ(channel->setPaused(false), kOK);
            const std::vector<float> out = Mix(1);
            for (unsigned int i = 0; i < kBlock; ++i)
            {
                ASSERT_NEAR(out[i * 2], mono[i] * c.left, kTolerance) << "volume " << c.volume << " pan " << c.pan << " frame " << i;
                ASSERT_NEAR(out[i * 2 + 1], mono[i] * c.right, kTolerance) << "volume " << c.volume << " pan " << c.pan << " frame " << i;
            }
            // The sound is exactly one block long, so this channel has no frames left to add to
            // the next case.
            ASSERT_EQ(sound->release(), kOK);
        }
    }

    TEST_F(MixTest, MutedChannelIsSilentButAdvances)
    {
        // Two blocks long, so the channel is still alive and its handle valid when the position is
        // read after one block.
        Sound* sound = MakeSound(Ramp(int(kBlock) * 2), 1);
        Channel* channel = Play(sound);
        ASSERT_EQ(channel->setMute(true), kOK);
        for (float v : Mix(1))
            ASSERT_EQ(v, 0.0f);
        unsigned int position = 0;
        ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOK);
        EXPECT_EQ(position, kBlock);
    }

    TEST_F(MixTest, RolloffCallbackGainAppliesToThreeDChannels)
    {
        // The callback is set on the whole system, but it is consulted just for sounds opened with
        // kMode3DCustomRolloff, as the next test shows.
        ASSERT_EQ(system->set3DRolloffCallback(HalfRolloff), kOK);
        const Vector listener = {0, 0, 0}, forward = {0, 0, 1}, up = {0, 1, 0};
        ASSERT_EQ(system->set3DListenerAttributes(0, &listener, nullptr, &forward, &up), kOK);
        const std::vector<float> mono = Ramp(int(kBlock));
        Sound* sound = MakeSound(mono, 1, kModeLoopOff | kMode3D | kMode3DCustomRolloff);
        Channel* channel = Play(sound, true);
        const Vector ahead = {0, 0, 6};
        ASSERT_EQ(channel->set3DAttributes(&ahead, nullptr), kOK);
        // Keeps the pitch unchanged, so that output frame i still matches source frame i.
        ASSERT_EQ(channel->set3DDopplerLevel(0.0f), kOK);
        g_RolloffGain = 0.5f;
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        EXPECT_EQ(g_RolloffChannel, channel);
        EXPECT_NEAR(g_RolloffDistance, 6.0f, 1e-5f);
        // Straight ahead: the centre of the pan law, times the callback's gain.
        for (unsigned int i = 0; i < kBlock; ++i)
        {
            ASSERT_NEAR(out[i * 2], mono[i] * 0.5f * std::cos(kPi / 4), kTolerance);
            ASSERT_NEAR(out[i * 2 + 1], mono[i] * 0.5f * std::sin(kPi / 4), kTolerance);
        }
        // To the listener's right, with pan level 1: all in the right channel.
        const Vector right = {6, 0, 0};
        ASSERT_EQ(channel->set3DAttributes(&right, nullptr), kOK);
        // The sound is one block long and has just been played to its last frame. The rewind needs
        // a handle that is still valid when the end falls exactly on the edge of a block.
        ASSERT_EQ(channel->setPosition(0, kTimeUnitPCM), kOK);
        const std::vector<float> side = Mix(1);
        EXPECT_NEAR(side[10 * 2], 0.0f, kTolerance);
        EXPECT_NEAR(side[10 * 2 + 1], mono[10] * 0.5f, kTolerance);
        // Pan level 0 makes the channel 2-D again: no distance gain.
        ASSERT_EQ(channel->set3DPanLevel(0.0f), kOK);
        ASSERT_EQ(channel->setPosition(0, kTimeUnitPCM), kOK);
        const std::vector<float> flat = Mix(1);
        // The channel still stands to the right, yet the left side is heard again at the centre
        // gain: the level switches off the 3-D direction along with the distance.
        EXPECT_NEAR(flat[10 * 2], mono[10] * std::cos(kPi / 4), kTolerance);
    }

    TEST_F(MixTest, WithoutCustomRolloffTheKitsInverseRolloffApplies)
    {
        ASSERT_EQ(system->set3DRolloffCallback(HalfRolloff), kOK);
        // An earlier test may have left its channel here; after clearing it, a null at the end
        // proves that the callback wasn't called.
        g_RolloffChannel = nullptr;
        const std::vector<float> mono = Ramp(int(kBlock));
        Sound* sound = MakeSound(mono, 1, kModeLoopOff | kMode3D);
        Channel* channel = Play(sound, true);
        const Vector ahead = {0, 0, 4};
        ASSERT_EQ(channel->set3DAttributes(&ahead, nullptr), kOK);
        ASSERT_EQ(channel->set3DMinMaxDistance(1.0f, 100.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        EXPECT_EQ(g_RolloffChannel, nullptr);
        // The gain is the minimum distance over the actual one, 1 / 4 = 0.25, times the centre of
        // the pan law.
        EXPECT_NEAR(out[20 * 2], mono[20] * 0.25f * std::cos(kPi / 4), kTolerance);
    }

    TEST_F(MixTest, StartDelayBeginsOnItsExactSample)
    {
        const std::vector<float> mono = Ramp(int(kBlock) * 4);
        Sound* sound = MakeSound(mono, 1);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        // The clock counts output frames in 64 bits and is passed as two 32-bit halves. The wide
        // type matters: shifting a 32-bit value by 32 is undefined. An offset of 77 makes the
        // mixer begin in the middle of a block.
        const uint64_t start = kBlock + 77; // inside the second block
        ASSERT_EQ(channel->setDelay(kDelayDSPClockStart, unsigned(start >> 32), unsigned(start)), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(3);
        for (size_t i = 0; i < out.size() / 2; ++i)
        {
            const float expected = i < start ? 0.0f : mono[i - start];
            ASSERT_NEAR(out[i * 2], expected, kTolerance) << "frame " << i;
        }
        unsigned int high = 0, low = 0;
        ASSERT_EQ(channel->getDelay(kDelayDSPClockStart, &high, &low), kOK);
        EXPECT_EQ(low, unsigned(start));
        ASSERT_EQ(system->getDSPClock(&high, &low), kOK);
        // The clock starts at 0 and moves by one block per mixed block, whether or not the channel
        // was sounding.
        EXPECT_EQ(low, 3 * kBlock);
        EXPECT_EQ(high, 0u);
    }

    TEST_F(MixTest, EndDelayStopsTheChannelOnItsSampleAndTheHandleTurnsInvalid)
    {
        // Much longer than the delay, so that the channel stops because of the clock and not
        // because the sound runs out.
        const std::vector<float> mono = Ramp(int(kBlock) * 4);
        Sound* sound = MakeSound(mono, 1);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        const uint64_t end = 100;
        ASSERT_EQ(channel->setDelay(kDelayDSPClockEnd, 0, unsigned(end)), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        // The end is exclusive: frame 99 is the last one heard and frame 100 is exact silence.
        EXPECT_NEAR(out[99 * 2], mono[99], kTolerance);
        EXPECT_EQ(out[100 * 2], 0.0f);
        bool playing = true;
        // Once the channel has ended, even the query returns an error instead of reporting false.
        EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
        EXPECT_EQ(channel->setVolume(0.5f), kErrInvalidHandle);
    }

    TEST_F(MixTest, OneShotEndsAfterItsLastSampleAndLoopsWrap)
    {
        const int frames = 100;
        const std::vector<float> mono = Ramp(frames);
        Sound* once = MakeSound(mono, 1);
        Sound* looped = MakeSound(mono, 1, kModeLoopNormal | kMode2D);
        Channel* a = Play(once, true);
        Channel* b = Play(looped, true);
        // The two channels are panned to opposite sides, so a single mix shows the one-shot on the
        // left and the loop on the right.
        ASSERT_EQ(a->setPan(-1.0f), kOK);
        ASSERT_EQ(b->setPan(1.0f), kOK);
        ASSERT_EQ(a->setPaused(false), kOK);
        ASSERT_EQ(b->setPaused(false), kOK);
        const std::vector<float> out = Mix(2);
        for (int i = 0; i < 2 * int(kBlock); ++i)
        {
            ASSERT_NEAR(out[size_t(i) * 2], i < frames ? mono[size_t(i)] : 0.0f, kTolerance) << i;
            ASSERT_NEAR(out[size_t(i) * 2 + 1], mono[size_t(i % frames)], kTolerance) << i;
        }
        bool playing = false;
        EXPECT_EQ(a->isPlaying(&playing), kErrInvalidHandle);
        ASSERT_EQ(b->isPlaying(&playing), kOK);
        EXPECT_TRUE(playing);
        unsigned int position = 0;
        ASSERT_EQ(b->getPosition(&position, kTimeUnitPCM), kOK);
        EXPECT_EQ(position, (2 * kBlock) % frames);
        ASSERT_EQ(b->getPosition(&position, kTimeUnitMS), kOK);
        // Whole milliseconds, rounded down: position 50 at 48000 is 50000 / 48000, so 1.
        EXPECT_EQ(position, ((2 * kBlock) % frames) * 1000 / kRate);
        // Turning the loop off lets it run out.
        ASSERT_EQ(b->setMode(kModeLoopOff), kOK);
        // At most 100 frames are left in the pass, less than a block, so one Mix is enough to
        // reach the end.
        Mix(1);
        EXPECT_EQ(b->isPlaying(&playing), kErrInvalidHandle);
    }

    TEST_F(MixTest, FrequencyResamplesByLinearInterpolation)
    {
        const std::vector<float> mono = Ramp(int(kBlock) * 2);
        Sound* sound = MakeSound(mono, 1);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setFrequency(kRate * 1.5f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        for (unsigned int i = 0; i < 100; ++i)
        {
            // Each output frame moves 1.5 source frames. Output 1 reads position 1.5, halfway
            // between 2/2048 and 3/2048, about 0.00122. Taking the nearest sample instead would be
            // off by 0.00024, more than the tolerance.
            const double at = i * 1.5;
            const size_t whole = size_t(at);
            const double expected = mono[whole] + (mono[whole + 1] - mono[whole]) * (at - double(whole));
            ASSERT_NEAR(out[i * 2], expected, kTolerance) << i;
        }
    }

    TEST_F(MixTest, GroupVolumePauseAndTreeScaleTheirChannels)
    {
        const std::vector<float> mono = Ramp(int(kBlock) * 4);
        ChannelGroup *outer = nullptr, *inner = nullptr;
        ASSERT_EQ(system->createChannelGroup("outer", &outer), kOK);
        ASSERT_EQ(system->createChannelGroup("inner", &inner), kOK);
        ASSERT_EQ(outer->addGroup(inner), kOK);
        ChannelGroup* parent = nullptr;
        ASSERT_EQ(inner->getParentGroup(&parent), kOK);
        EXPECT_EQ(parent, outer);
        EXPECT_EQ(inner->addGroup(outer), kErrInvalidParam); // no cycles
        // Volumes multiply down the tree: 0.5 * 0.5 gives the 0.25 expected below.
        ASSERT_EQ(outer->setVolume(0.5f), kOK);
        ASSERT_EQ(inner->setVolume(0.5f), kOK);
        Sound* sound = MakeSound(mono, 1);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setChannelGroup(inner), kOK);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        std::vector<float> out = Mix(1);
        EXPECT_NEAR(out[5 * 2], mono[5] * 0.25f, kTolerance);
        // A paused parent holds the channel where it is.
        ASSERT_EQ(outer->setPaused(true), kOK);
        out = Mix(1);
        EXPECT_EQ(out[5 * 2], 0.0f);
        unsigned int position = 0;
        ASSERT_EQ(channel->getPosition(&position, kTimeUnitPCM), kOK);
        EXPECT_EQ(position, kBlock);
        ASSERT_EQ(outer->setPaused(false), kOK);
        out = Mix(1);
        // The first frame after the pause is the one that was due when it began; the paused block
        // used up nothing.
        EXPECT_NEAR(out[0], mono[kBlock] * 0.25f, kTolerance);
        // Cutting the group's head from its outputs takes it out of the mix; adding it again restores it.
        DSP* head = nullptr;
        ASSERT_EQ(inner->getDSPHead(&head), kOK);
        ASSERT_EQ(head->disconnectAll(false, true), kOK);
        // The channel keeps advancing while its group is cut off. This block uses up the third
        // block of the sound unheard, which is why the next one heard starts at mono[3 * kBlock].
        out = Mix(1);
        EXPECT_EQ(out[0], 0.0f);
        ASSERT_EQ(outer->addGroup(inner), kOK);
        out = Mix(1);
        EXPECT_NEAR(out[0], mono[3 * kBlock] * 0.25f, kTolerance);
        // Releasing a group hands its channels to the parent.
        ASSERT_EQ(inner->release(), kOK);
        ChannelGroup* group = nullptr;
        ASSERT_EQ(channel->getChannelGroup(&group), kOK);
        EXPECT_EQ(group, outer);
    }

    TEST_F(MixTest, LockedRegionsWrapAndWritesReachTheMix)
    {
        const int frames = 100;
        Sound* sound = MakeSound(std::vector<float>(frames, 0.0f), 1);
        void *p1 = nullptr, *p2 = nullptr;
        unsigned int l1 = 0, l2 = 0;
        // 4-byte float frames: 80 bytes from frame 90 wrap 40 bytes to the start.
        ASSERT_EQ(sound->lock(90 * 4, 80, &p1, &p2, &l1, &l2), kOK);
        // The sound is 400 bytes and the region starts at 360, so 40 bytes fit before the end and
        // the other 40 come from offset 0.
        EXPECT_EQ(l1, 40u);
        EXPECT_EQ(l2, 40u);
        ASSERT_NE(p2, nullptr);
        EXPECT_EQ(sound->lock(0, 4, &p1, &p2, &l1, &l2), kErrAlreadyLocked);
        ASSERT_EQ(sound->lock(90 * 4, 80, &p1, &p2, &l1, &l2), kErrAlreadyLocked);
        EXPECT_STREQ(ErrorString(kErrAlreadyLocked), "Tried to call lock a second time before unlock was called. ");
        // These pointers and lengths have been through two refused lock calls, so the test counts
        // on a refusal leaving them usable.
        ASSERT_EQ(sound->unlock(p1, p2, l1, l2), kOK);
        ASSERT_EQ(sound->lock(90 * 4, 80, &p1, &p2, &l1, &l2), kOK);
        for (unsigned int i = 0; i < l1 / 4; ++i)
            static_cast<float*>(p1)[i] = 0.5f;
        for (unsigned int i = 0; i < l2 / 4; ++i)
            static_cast<float*>(p2)[i] = -0.25f;
        ASSERT_EQ(sound->unlock(p1, p2, l1, l2), kOK);
        Channel* channel = Play(sound, true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        // The wrapped part covers frames 0 to 9 and the first part frames 90 to 99; what lies
        // between keeps its zeros.
        EXPECT_NEAR(out[0], -0.25f, kTolerance);
        EXPECT_NEAR(out[9 * 2], -0.25f, kTolerance);
        EXPECT_EQ(out[10 * 2], 0.0f);
        EXPECT_NEAR(out[95 * 2], 0.5f, kTolerance);
        // Ranges outside the sound are refused.
        const struct
        {
            // The last two overflow when added in 32 bits: 0xfffffff0 + 64 wraps to 48 and 396 +
            // 0xffffffff wraps to 395. Both look inside 400 bytes, so comparing the plain sum with
            // the size isn't enough. An empty range is refused too.
            unsigned int offset, length;
        } bad[] = {{400, 4}, {0, 401}, {0, 0}, {0xfffffff0u, 64}, {396, 0xffffffffu}};
        for (const auto& b : bad)
            EXPECT_EQ(sound->lock(b.offset, b.length, &p1, &p2, &l1, &l2), kErrInvalidParam) << b.offset << " " << b.length;
    }

    TEST_F(MixTest, BypassedUnitsLeaveTheSignalAndCustomUnitsRunOnTheBlock)
    {
        // Doubles the signal and counts its calls. The read callback is a plain function pointer,
        // so the counter is reached through the unit's user data.
        struct Gain
        {
            static Result Read(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int outChannels)
            {
                void* user = nullptr;
                state->instance->getUserData(&user);
                ++*static_cast<int*>(user);
                EXPECT_EQ(inChannels, outChannels);
                // The length counts frames, so the loop runs over length * channels interleaved
                // samples.
                for (unsigned int i = 0; i < length * unsigned(inChannels); ++i)
                    out[i] = in[i] * 2.0f;
                return kOK;
            }
        };
        int calls = 0;
        DSPDescription description;
        // Clears the whole description, so that the fields the test doesn't fill in are zero or
        // null.
        std::memset(&description, 0, sizeof(description));
        description.read = Gain::Read;
        description.userData = &calls;
        DSP* unit = nullptr;
        ASSERT_EQ(system->createDSP(&description, &unit), kOK);
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
        ASSERT_EQ(master->addDSP(unit, nullptr), kOK);
        const std::vector<float> mono = Ramp(int(kBlock) * 3);
        Channel* channel = Play(MakeSound(mono, 1), true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        std::vector<float> out = Mix(1);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(out[7 * 2], mono[7] * 2.0f, kTolerance);
        ASSERT_EQ(unit->setBypass(true), kOK);
        out = Mix(1);
        // A bypassed unit isn't called at all, so the count stays at 1; its input goes straight
        // through while the channel moves on to the next block.
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(out[7 * 2], mono[kBlock + 7], kTolerance);
        ASSERT_EQ(unit->setBypass(false), kOK);
        ASSERT_EQ(unit->remove(), kOK);
        out = Mix(1);
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(out[7 * 2], mono[2 * kBlock + 7], kTolerance);
        // The unit points at a counter on this function's stack, so it must be gone before the
        // test returns.
        ASSERT_EQ(unit->release(), kOK);
    }

    // trySetVolume is setVolume when the system's lock is free or already the caller's (a unit
    // run by the mix); while another thread mixes it changes nothing and says so.
    TEST_F(MixTest, TrySetVolumeNeverWaitsForTheMixerAndOtherwiseActsAsSetVolume)
    {
        // Holds the mixing thread inside the unit's callback, and so inside the system's lock,
        // until the test thread has made its own attempt. Only stage is atomic: fromTheMix is
        // written before stage becomes 1 and read after the join.
        struct Hold
        {
            std::atomic<int> stage{0}; // 1: inside the mix, 2: let it finish
            Channel* channel = nullptr;
            Result fromTheMix = kErrUnsupported;
            static Result Read(DSPState* state, float* in, float* out, unsigned int length, int inChannels, int)
            {
                void* user = nullptr;
                state->instance->getUserData(&user);
                Hold* hold = static_cast<Hold*>(user);
                // Called from within the mix, on the thread that already owns the lock, so it has
                // to succeed without blocking.
                hold->fromTheMix = hold->channel->trySetVolume(0.75f);
                hold->stage = 1;
                while (hold->stage.load() != 2)
                    std::this_thread::yield();
                // Passes the signal on unchanged; the callback has to fill the output itself.
                std::memcpy(out, in, sizeof(float) * length * unsigned(inChannels));
                return kOK;
            }
        };
        Channel* channel = Play(MakeSound(Ramp(int(kBlock) * 8), 1), true);
        float volume = 0.0f;
        // Finite values are clamped to 0 to 1, while NaN and infinity are refused rather than
        // clamped. The order matters: the refused cases read 0 because the -1 case before them
        // left the volume there.
        const struct { float set; Result result; float read; } cases[] = {
            {0.5f, kOK, 0.5f},
            {2.0f, kOK, 1.0f},
            {-1.0f, kOK, 0.0f},
            {NAN, kErrInvalidParam, 0.0f},
            {INFINITY, kErrInvalidParam, 0.0f},
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ(c.result, channel->trySetVolume(c.set)) << c.set;
            ASSERT_EQ(kOK, channel->getVolume(&volume));
            EXPECT_EQ(c.read, volume) << c.set;
        }

        Hold hold;
        hold.channel = channel;
        DSPDescription description;
        std::memset(&description, 0, sizeof(description));
        description.read = Hold::Read;
        description.userData = &hold;
        DSP* unit = nullptr;
        ASSERT_EQ(system->createDSP(&description, &unit), kOK);
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
        ASSERT_EQ(master->addDSP(unit, nullptr), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        // The mix needs a thread of its own. On the test's thread the lock would already be the
        // caller's, and the refusal couldn't be seen.
        std::thread mixer([this] { Mix(1); });
        while (hold.stage.load() != 1)
            std::this_thread::yield();
        // A non-fatal check on purpose: a fatal one would return while the mixer still waits for
        // stage 2, and destroying a joinable thread ends the program.
        EXPECT_EQ(kErrNotReady, channel->trySetVolume(0.25f));
        hold.stage = 2;
        mixer.join();
        EXPECT_EQ(kOK, hold.fromTheMix) << "the mixing thread holds the lock already";
        // 0.75 was set from inside the mix; reading 0.25 here would mean that the refused call had
        // got through.
        ASSERT_EQ(kOK, channel->getVolume(&volume));
        EXPECT_EQ(0.75f, volume) << "the refused call changed nothing";
        ASSERT_EQ(unit->remove(), kOK);
        ASSERT_EQ(unit->release(), kOK);

        ASSERT_EQ(channel->stop(), kOK);
        EXPECT_EQ(kErrInvalidHandle, channel->trySetVolume(0.5f));
    }

    TEST_F(MixTest, PlayedUnitGeneratesTheChannelsSignal)
    {
        // A unit played as a source gets silence as input, and whatever it writes becomes the
        // channel's signal.
        struct Tone
        {
            static Result Read(DSPState*, float* in, float* out, unsigned int length, int channels, int)
            {
                for (unsigned int i = 0; i < length * unsigned(channels); ++i)
                {
                    EXPECT_EQ(in[i], 0.0f);
                    out[i] = 0.125f;
                }
                return kOK;
            }
        };
        DSPDescription description;
        std::memset(&description, 0, sizeof(description));
        description.read = Tone::Read;
        DSP* unit = nullptr;
        ASSERT_EQ(system->createDSP(&description, &unit), kOK);
        Channel* channel = nullptr;
        ASSERT_EQ(system->playDSP(-1, unit, true, &channel), kOK);
        ASSERT_EQ(channel->setVolume(0.5f), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(1);
        // 0.125 * 0.5 on both sides. The mono centre gain of 0.707 doesn't apply, so the generated
        // signal is treated like a stereo source.
        EXPECT_NEAR(out[3 * 2], 0.0625f, kTolerance);
        EXPECT_NEAR(out[3 * 2 + 1], 0.0625f, kTolerance);
        // Releasing the unit ends its channel.
        ASSERT_EQ(unit->release(), kOK);
        bool playing = false;
        EXPECT_EQ(channel->isPlaying(&playing), kErrInvalidHandle);
    }

    TEST_F(MixTest, VoicesAreTakenByPriorityWhenAllAreBusy)
    {
        System* small = nullptr;
        ASSERT_EQ(System_Create(&small), kOK);
        ASSERT_EQ(small->setOutput(kOutputNoSound), kOK);
        // Just two voices, so the third play below has to take one over. Paused channels count as
        // busy.
        ASSERT_EQ(small->init(2, kInitManualMix, nullptr), kOK);
        const Bytes wav = MakeWav(Ramp(64), 1, kRate, 16);
        CreateSoundExInfo info = MemoryInfo(wav);
        Sound* sound = nullptr;
        ASSERT_EQ(small->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, &info, &sound), kOK);
        Channel *a = nullptr, *b = nullptr, *c = nullptr;
        ASSERT_EQ(small->playSound(-1, sound, true, &a), kOK);
        ASSERT_EQ(small->playSound(-1, sound, true, &b), kOK);
        ASSERT_EQ(a->setPriority(0), kOK);   // most important
        ASSERT_EQ(b->setPriority(200), kOK);
        // A larger number is less important, so the new channel takes the voice at 200 and leaves
        // the one at 0 alone. The old handle then turns invalid.
        ASSERT_EQ(small->playSound(-1, sound, true, &c), kOK);
        bool playing = false;
        EXPECT_EQ(a->isPlaying(&playing), kOK);
        EXPECT_EQ(b->isPlaying(&playing), kErrInvalidHandle);
        EXPECT_EQ(c->isPlaying(&playing), kOK);
        // Now both voices have the top priority, so a new sound has nothing it may take: the play
        // fails and the returned channel stays null.
        ASSERT_EQ(c->setPriority(0), kOK);
        Channel* d = nullptr;
        EXPECT_EQ(small->playSound(-1, sound, true, &d), kErrChannelAlloc);
        EXPECT_EQ(d, nullptr);
        ASSERT_EQ(small->release(), kOK);
    }

    TEST_F(MixTest, WaveDataFollowsTheMixedSamples)
    {
        const std::vector<float> mono = Ramp(int(kBlock) * 2);
        Channel* channel = Play(MakeSound(mono, 1), true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
        std::vector<float> wave(64, 1.0f);
        ASSERT_EQ(channel->getWaveData(wave.data(), 64, 0), kOK); // starts keeping history
        ASSERT_EQ(master->getWaveData(wave.data(), 64, 0), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        Mix(1);
        // The result is the newest 64 frames in time order, so the last element is the last frame
        // of the block.
        ASSERT_EQ(channel->getWaveData(wave.data(), 64, 0), kOK);
        for (int i = 0; i < 64; ++i)
            ASSERT_NEAR(wave[size_t(i)], mono[kBlock - 64 + size_t(i)], kTolerance);
        ASSERT_EQ(master->getWaveData(wave.data(), 64, 0), kOK);
        EXPECT_NEAR(wave[63], mono[kBlock - 1], kTolerance);
        // The mix is stereo, so channel indices are 0 and 1 and index 2 is refused.
        EXPECT_EQ(channel->getWaveData(wave.data(), 64, 2), kErrInvalidParam);
        std::vector<float> spectrum(64);
        EXPECT_EQ(channel->getSpectrum(spectrum.data(), 64, 0, kFFTWindowHanning), kOK);
        // 64 is a power of two and accepted; 100 isn't and is refused.
        EXPECT_EQ(channel->getSpectrum(spectrum.data(), 100, 0, kFFTWindowHanning), kErrInvalidParam);
    }

    TEST_F(MixTest, SpectrumPeaksAtTheSinesBin)
    {
        // 64 bins over 128 samples: a sine of 8 cycles per 128 samples lands in bin 8.
        const int n = 128;
        std::vector<float> samples(static_cast<size_t>(n));
        // A whole number of cycles fits the 128 samples, so with the rectangular window the energy
        // stays in one bin instead of leaking into its neighbours.
        for (int i = 0; i < n; ++i)
            samples[size_t(i)] = std::sin(2.0f * kPi * 8.0f * float(i) / float(n));
        std::vector<float> spectrum(64);
        SpectrumOf(samples.data(), 64, kFFTWindowRect, spectrum.data());
        // The result is scaled so that a sine of amplitude 1 reads 1.0 in its bin.
        EXPECT_NEAR(spectrum[8], 1.0f, 1e-3f);
        EXPECT_NEAR(spectrum[3], 0.0f, 1e-3f);
    }
}
