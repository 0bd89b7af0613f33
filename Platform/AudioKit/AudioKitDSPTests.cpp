/*
 * Checks the kit's effect units and reverbs by mixing short signals and comparing the result with
 * closed formulas, either sample by sample or by measured amplitude. Through puts a unit on the
 * master group, plays the signal hard left and returns the interleaved stereo mix, so the left
 * sample of frame i is out[i * 2]. A unit stays on the master group after Through returns, so a
 * test that plays through several units releases one before adding the next. The reverb tests look
 * at what still sounds once the burst has ended.
 */
#include "Platform/AudioKit/AudioKitTestSupport.h"

#include <cmath>

namespace AudioKitTests
{
    namespace
    {
        const float kTolerance = 1e-4f;
        const double kPi = 3.14159265358979323846;

        // The gain of the cookbook second-order low- or high-pass at `frequency`.
        double BiquadGain(bool highPass, double cutoff, double q, double frequency, double rate)
        {
            // Evaluates the transfer function on the unit circle: nr and ni are the real and
            // imaginary parts of the numerator, dr and di those of the denominator. Dividing by a0
            // first is unnecessary, since it cancels in the ratio. At frequency 0 the low-pass
            // sums are both 2 * (1 - c), a gain of 1, while the high-pass numerator sums to 0. At
            // the cutoff the gain equals q, so q is a plain factor and not decibels.
            const double w0 = 2 * kPi * cutoff / rate, alpha = std::sin(w0) / (2 * q), c = std::cos(w0);
            const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2, b1 = highPass ? -(1 + c) : 1 - c, b2 = b0;
            const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
            const double w = 2 * kPi * frequency / rate;
            const double nr = b0 + b1 * std::cos(w) + b2 * std::cos(2 * w), ni = -(b1 * std::sin(w) + b2 * std::sin(2 * w));
            const double dr = a0 + a1 * std::cos(w) + a2 * std::cos(2 * w), di = -(a1 * std::sin(w) + a2 * std::sin(2 * w));
            return std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di));
        }

        // The amplitude of the component at `frequency` over whole periods of the left channel.
        double Amplitude(const std::vector<float>& stereo, size_t from, size_t count, double frequency, double rate)
        {
            // Correlating with both a sine and a cosine makes the result independent of the phase
            // shift a filter adds. A squared sine averages 1/2 over whole periods, hence the
            // factor 2: an in-phase sine of amplitude 0.5 gives s = 0.25 * count and c = 0, so the
            // result is 0.5. With a broken period the cross terms no longer cancel and the result
            // is skewed.
            double s = 0, c = 0;
            for (size_t i = from; i < from + count; ++i)
            {
                s += stereo[i * 2] * std::sin(2 * kPi * frequency * double(i) / rate);
                c += stereo[i * 2] * std::cos(2 * kPi * frequency * double(i) / rate);
            }
            return 2.0 * std::sqrt(s * s + c * c) / double(count);
        }
    }

    class DSPTest : public ManualSystemFixture
    {
    protected:
        // Plays `signal` on the left channel through a unit on the master group.
        std::vector<float> Through(DSP* unit, const std::vector<float>& signal, int blocks)
        {
            ChannelGroup* master = nullptr;
            EXPECT_EQ(system->getMasterChannelGroup(&master), kOK);
            // With a null unit the signal runs through whatever is already on the master group, so
            // a test can play again through a unit it added earlier.
            if (unit)
            {
                EXPECT_EQ(master->addDSP(unit, nullptr), kOK);
            }
            // Starts paused so that the pan holds from the very first sample. Hard left gives a
            // mono source a left gain of 1, where the centre would scale it by cos(pi / 4), about
            // 0.707.
            Channel* channel = Play(MakeSound(signal, 1), true);
            EXPECT_EQ(channel->setPan(-1.0f), kOK);
            EXPECT_EQ(channel->setPaused(false), kOK);
            return Mix(blocks);
        }

        DSP* Unit(DSPType type)
        {
            DSP* unit = nullptr;
            EXPECT_EQ(system->createDSPByType(type, &unit), kOK);
            return unit;
        }
    };

    TEST_F(DSPTest, LowAndHighPassFollowTheirResponse)
    {
        // The cases cover both sides of the cutoff and the resonance near it. The second has a
        // gain of about 2.35, so its expected amplitude is about 1.17: the mix must let values
        // above 1 through unclipped.
        const struct
        {
            DSPType type;
            float cutoff, q;
            double frequency;
        } cases[] = {
            {kDSPTypeLowPass, 1000.0f, 1.0f, 2000.0},
            {kDSPTypeLowPass, 5000.0f, 4.0f, 4000.0},
            {kDSPTypeHighPass, 2000.0f, 1.0f, 500.0},
            {kDSPTypeHighPass, 300.0f, 2.0f, 3000.0},
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " cutoff " << c.cutoff << " at " << c.frequency);
            DSP* unit = Unit(c.type);
            ASSERT_EQ(unit->setParameter(0, c.cutoff), kOK);
            ASSERT_EQ(unit->setParameter(1, c.q), kOK);
            const int blocks = 60;
            // The sine fills all the blocks, so the measured window holds no silence, and it has
            // run out by the time the next case plays.
            const std::vector<float> out = Through(unit, Sine(blocks * int(kBlock), c.frequency, kRate, 0.5f), blocks);
            // After settling, over a whole number of periods.
            const size_t period = size_t(kRate / c.frequency + 0.5);
            // Rounds 8000 frames down to whole periods: 500 Hz at 48000 has a period of 96 frames,
            // and 96 * 83 = 7968. The window starts at frame 4800, after a tenth of a second of
            // settling.
            const size_t count = period * (8000 / period);
            const double expected = 0.5 * BiquadGain(c.type == kDSPTypeHighPass, c.cutoff, c.q, c.frequency, kRate);
            EXPECT_NEAR(Amplitude(out, 4800, count, c.frequency, kRate), expected, kTolerance);
            // Without the release the next case would be measured through this filter as well as
            // its own.
            ASSERT_EQ(unit->release(), kOK);
        }
    }

    TEST_F(DSPTest, EchoRepeatsAfterItsDelayWithItsDecay)
    {
        DSP* echo = Unit(kDSPTypeEcho);
        ASSERT_EQ(echo->setParameter(kEchoDelay, 10.0f), kOK); // 480 frames
        ASSERT_EQ(echo->setParameter(kEchoDecayRatio, 0.5f), kOK);
        ASSERT_EQ(echo->setParameter(kEchoWetMix, 0.8f), kOK);
        ASSERT_EQ(echo->setParameter(kEchoDryMix, 1.0f), kOK);
        // With a single 1.0 at frame 0, each output sample is directly the echo's impulse
        // response.
        std::vector<float> impulse(2048, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> out = Through(echo, impulse, 8);
        // 2000 frames take in four repeats: 0.8 at 480, 0.4 at 960, 0.2 at 1440 and 0.1 at 1920.
        // The first repeat has the wet mix alone; the decay ratio applies from the second on,
        // hence the exponent i / 480 - 1.
        for (size_t i = 0; i < 2000; ++i)
        {
            float expected = 0.0f;
            if (i == 0)
                expected = 1.0f;
            else if (i % 480 == 0)
                expected = 0.8f * std::pow(0.5f, float(i / 480 - 1));
            ASSERT_NEAR(out[i * 2], expected, kTolerance) << i;
        }
    }

    TEST_F(DSPTest, DistortionAndChorusMatchTheirFormulas)
    {
        DSP* distortion = Unit(kDSPTypeDistortion);
        ASSERT_EQ(distortion->setParameter(kDistortionLevel, 0.5f), kOK); // k = 2
        const std::vector<float> signal = Sine(int(kBlock), 1000.0, kRate, 0.8f);
        std::vector<float> out = Through(distortion, signal, 1);
        // The curve maps 0 to 0 and full scale to full scale and lifts what lies between: an input
        // of 0.8 becomes 2.4 / 2.6, about 0.923.
        for (size_t i = 0; i < kBlock; ++i)
            ASSERT_NEAR(out[i * 2], 3.0f * signal[i] / (1.0f + 2.0f * std::fabs(signal[i])), kTolerance) << i;
        // Takes the distortion off the master group, so that the chorus gets the plain signal.
        ASSERT_EQ(distortion->release(), kOK);

        // A still chorus (rate and depth 0) is the dry signal plus the delayed copies.
        DSP* chorus = Unit(kDSPTypeChorus);
        ASSERT_EQ(chorus->setParameter(kChorusDelay, 1.0f), kOK); // 48 frames
        ASSERT_EQ(chorus->setParameter(kChorusRate, 0.0f), kOK);
        ASSERT_EQ(chorus->setParameter(kChorusDepth, 0.0f), kOK);
        ASSERT_EQ(chorus->setParameter(kChorusDryMix, 0.5f), kOK);
        ASSERT_EQ(chorus->setParameter(kChorusWetMix1, 0.5f), kOK);
        ASSERT_EQ(chorus->setParameter(kChorusWetMix2, 0.25f), kOK);
        ASSERT_EQ(chorus->setParameter(kChorusWetMix3, 0.125f), kOK);
        const std::vector<float> longer = Sine(int(kBlock) * 2, 700.0, kRate, 0.5f);
        out = Mix(0);
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
        out = Through(chorus, longer, 2);
        for (size_t i = 0; i < 2 * kBlock; ++i)
        {
            // All three copies sit at the same 48 frames, so their wet mixes add up: 0.5 + 0.25 +
            // 0.125 = 0.875. The first 48 frames have the dry part alone, which needs a delay line
            // that starts out silent.
            const float delayed = i >= 48 ? longer[i - 48] : 0.0f;
            ASSERT_NEAR(out[i * 2], 0.5f * longer[i] + 0.875f * delayed, kTolerance) << i;
        }
    }

    TEST_F(DSPTest, ParametersAreCheckedByIndexAndRange)
    {
        const struct
        {
            DSPType type;
            int count;
        } units[] = {{kDSPTypeLowPass, 2}, {kDSPTypeHighPass, 2}, {kDSPTypeEcho, 5}, {kDSPTypeDistortion, 1}, {kDSPTypeChorus, 7},
            {kDSPTypeSfxReverb, 14}};
        for (const auto& u : units)
        {
            DSP* unit = Unit(u.type);
            int count = 0;
            ASSERT_EQ(unit->getNumParameters(&count), kOK);
            EXPECT_EQ(count, u.count);
            // Valid indices run from 0 to count - 1, so count itself is the first one refused.
            EXPECT_EQ(unit->setParameter(u.count, 0.0f), kErrInvalidParam);
            EXPECT_EQ(unit->setParameter(-1, 0.0f), kErrInvalidParam);
            // NaN compares false with everything, so a check that looks just for values below the
            // minimum or above the maximum would let it in.
            EXPECT_EQ(unit->setParameter(0, std::nanf("")), kErrInvalidParam);
            EXPECT_EQ(unit->setParameter(0, 1e9f), kErrInvalidParam);
            DSPType type = kDSPTypeUnknown;
            ASSERT_EQ(unit->getType(&type), kOK);
            EXPECT_EQ(type, u.type);
            ASSERT_EQ(unit->release(), kOK);
        }
        DSP* none = nullptr;
        EXPECT_EQ(system->createDSPByType(DSPType(2), &none), kErrUnsupported);
        DSP* echo = Unit(kDSPTypeEcho);
        ASSERT_EQ(echo->setParameter(kEchoDelay, 250.0f), kOK);
        float value = 0;
        ASSERT_EQ(echo->getParameter(kEchoDelay, &value), kOK);
        // Compared exactly: the value is stored as given, not converted to frames and back.
        EXPECT_EQ(value, 250.0f);
    }

    TEST_F(DSPTest, ReverbAtRoomMinus10000LeavesTheSignalDry)
    {
        const std::vector<float> burst = Sine(int(kBlock) * 2, 500.0, kRate, 0.5f);
        // The SFX reverb unit.
        DSP* unit = Unit(kDSPTypeSfxReverb);
        ASSERT_EQ(unit->setParameter(kSfxReverbRoom, -10000.0f), kOK);
        ASSERT_EQ(unit->setParameter(kSfxReverbDryLevel, 0.0f), kOK);
        std::vector<float> out = Through(unit, burst, 4);
        // The burst lasts two of the four blocks, so the loop checks both that the dry signal is
        // unchanged and that nothing follows it.
        for (size_t i = 0; i < 4 * kBlock; ++i)
            ASSERT_NEAR(out[i * 2], i < burst.size() ? burst[i] : 0.0f, kTolerance) << i;
        // With a room level the tail rings on after the burst.
        ASSERT_EQ(unit->setParameter(kSfxReverbRoom, 0.0f), kOK);
        // The unit is still on the master group from the first call, so null is passed here.
        out = Through(nullptr, burst, 24);
        double tail = 0;
        // Summing starts a full block after the burst's end, so the burst itself can't count as
        // tail.
        for (size_t i = 3 * kBlock; i < 24 * kBlock; ++i)
            tail += std::fabs(out[i * 2]);
        EXPECT_GT(tail, 0.1);
        ASSERT_EQ(unit->release(), kOK);
    }

    TEST_F(DSPTest, ThreeDReverbsMixByListenerDistance)
    {
        const std::vector<float> burst = Sine(int(kBlock) * 2, 500.0, kRate, 0.5f);
        Reverb* reverb = nullptr;
        ASSERT_EQ(system->createReverb(&reverb), kOK);
        ReverbProperties properties = {};
        properties.room = -10000;
        properties.reverb = 0;
        properties.decayTime = 1.5f;
        properties.decayHFRatio = 0.8f;
        properties.diffusion = 100;
        properties.density = 100;
        ASSERT_EQ(reverb->setProperties(&properties), kOK);
        const Vector at = {0, 0, 0};
        ASSERT_EQ(reverb->set3DAttributes(&at, 5.0f, 10.0f), kOK);
        ASSERT_EQ(reverb->setActive(true), kOK);
        std::vector<float> out = Through(nullptr, burst, 4);
        for (size_t i = 0; i < 4 * kBlock; ++i)
            ASSERT_NEAR(out[i * 2], i < burst.size() ? burst[i] : 0.0f, kTolerance) << i;

        auto tailOf = [&]() {
            // Both output channels are summed, and the sum starts one block after the two-block
            // burst. It includes whatever still rings from earlier calls, so a check for silence
            // must let that die out first.
            const std::vector<float> mixed = Through(nullptr, burst, 8);
            double sum = 0;
            for (size_t i = 3 * kBlock; i < 8 * kBlock; ++i)
                sum += std::fabs(mixed[i * 2]) + std::fabs(mixed[i * 2 + 1]);
            return sum;
        };
        properties.room = -500;
        ASSERT_EQ(reverb->setProperties(&properties), kOK);
        EXPECT_GT(tailOf(), 0.1);
        // The master's wave data is the final mix: the tail is in it after the burst has ended.
        ChannelGroup* master = nullptr;
        ASSERT_EQ(system->getMasterChannelGroup(&master), kOK);
        std::vector<float> wave(512);
        // The first call starts the history, and its samples are ignored; it has to come before
        // the blocks whose sound is to be read back.
        ASSERT_EQ(master->getWaveData(wave.data(), int(wave.size()), 0), kOK);
        Through(nullptr, burst, 8);
        // Returns the latest 512 samples, which lie well after the burst in the eight blocks just
        // mixed.
        ASSERT_EQ(master->getWaveData(wave.data(), int(wave.size()), 0), kOK);
        double heard = 0;
        for (float v : wave)
            heard += std::fabs(v);
        EXPECT_GT(heard, 1e-3) << "the master's history holds the reverb's tail";
        // Outside its maximum distance, or inactive, a reverb adds nothing.
        const Vector far = {0, 0, 20};
        ASSERT_EQ(system->set3DListenerAttributes(0, &far, nullptr, nullptr, nullptr), kOK);
        Mix(40); // let the old tail die out
        EXPECT_LT(tailOf(), 1e-3);
        // Back at the reverb's centre, so that only the inactive state can explain the silence. No
        // block is mixed between the move and setActive, so no new tail starts.
        ASSERT_EQ(system->set3DListenerAttributes(0, &at, nullptr, nullptr, nullptr), kOK);
        ASSERT_EQ(reverb->setActive(false), kOK);
        EXPECT_LT(tailOf(), 1e-3);
        bool active = true;
        ASSERT_EQ(reverb->getActive(&active), kOK);
        EXPECT_FALSE(active);
        ReverbProperties back = {};
        ASSERT_EQ(reverb->getProperties(&back), kOK);
        EXPECT_EQ(back.room, -500);
        ASSERT_EQ(reverb->release(), kOK);
    }

    TEST_F(DSPTest, ChannelsSendingRoomMinus10000StayDry)
    {
        Reverb* reverb = nullptr;
        ASSERT_EQ(system->createReverb(&reverb), kOK);
        ReverbProperties properties = {};
        properties.room = 0;
        properties.decayTime = 1.0f;
        properties.decayHFRatio = 1.0f;
        ASSERT_EQ(reverb->setProperties(&properties), kOK);
        ASSERT_EQ(reverb->set3DAttributes(nullptr, 100.0f, 200.0f), kOK);
        ASSERT_EQ(reverb->setActive(true), kOK);
        const std::vector<float> burst = Sine(int(kBlock), 500.0, kRate, 0.5f);
        Channel* channel = Play(MakeSound(burst, 1), true);
        ASSERT_EQ(channel->setPan(-1.0f), kOK);
        const ReverbChannelProperties dry = {0, -10000, 0, nullptr};
        // Set while the channel is paused: a block sent to the active reverb before this would
        // leave a tail in the output.
        ASSERT_EQ(channel->setReverbProperties(&dry), kOK);
        ASSERT_EQ(channel->setPaused(false), kOK);
        const std::vector<float> out = Mix(4);
        for (size_t i = 0; i < 4 * kBlock; ++i)
            ASSERT_NEAR(out[i * 2], i < burst.size() ? burst[i] : 0.0f, kTolerance) << i;
    }
}
