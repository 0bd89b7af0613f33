/*
 * The built-in effects work on interleaved blocks and keep whatever past samples they need between
 * calls. Parameters live in the base class, which checks each new value against a table and then
 * calls Changed(). The filter and the reverb only mark themselves dirty there and rebuild at the
 * start of the next block, while the echo, distortion and chorus read their values afresh in each
 * block. CreateEffect picks the class for a type.
 */
#include "Platform/AudioKit/DSPEffect.h"

#include "Platform/AudioKit/ReverbEngine.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    namespace
    {
        const double kPi = 3.14159265358979323846;

        // A second-order section per channel, coefficients from the cut-off and resonance.
        class BiquadEffect : public DSPEffect
        {
        public:
            BiquadEffect(bool highPass) : DSPEffect(s_Parameters, 2), m_HighPass(highPass) {}

            void Process(const float* in, float* out, unsigned int frames, int channels, int rate) override
            {
                // Rebuilding costs a sine and a cosine, so it is done only when the format or a
                // parameter has changed, and at most once per block.
                if (channels != m_Channels || rate != m_Rate || m_Dirty)
                    Prepare(channels, rate);
                for (int c = 0; c < channels; ++c)
                {
                    State& s = m_State[size_t(c)];
                    for (unsigned int i = 0; i < frames; ++i)
                    {
                        const double x = in[size_t(i) * channels + c];
                        // Each output needs the last two inputs and outputs of its own channel.
                        // They are kept in double precision, because small errors feed back
                        // through the output terms.
                        const double y = m_B0 * x + m_B1 * s.x1 + m_B2 * s.x2 - m_A1 * s.y1 - m_A2 * s.y2;
                        s.x2 = s.x1;
                        s.x1 = x;
                        s.y2 = s.y1;
                        s.y1 = y;
                        out[size_t(i) * channels + c] = float(y);
                    }
                }
            }

        private:
            void Changed() override { m_Dirty = true; }

            void Prepare(int channels, int rate)
            {
                // Past samples are cleared only when the channel count changes, so moving the
                // cut-off during playback does not restart the filter with a jump.
                if (channels != m_Channels)
                    m_State.assign(size_t(channels), State());
                m_Channels = channels;
                m_Rate = rate;
                m_Dirty = false;
                // The cut-off must stay below half the sample rate. At 32000 Hz the limit is
                // 15680, so the table's maximum of 22000 is pulled down; at 48000 Hz the limit is
                // 23520 and has no effect.
                const double cutoff = std::min<double>(Value(0), 0.49 * rate);
                const double w0 = 2.0 * kPi * cutoff / rate;
                // The resonance has a minimum of 1 in the table, so this never divides by zero.
                const double alpha = std::sin(w0) / (2.0 * Value(1));
                const double cosine = std::cos(w0);
                const double a0 = 1.0 + alpha;
                if (m_HighPass)
                {
                    // The three input terms sum to zero, so a constant signal is removed. In the
                    // low-pass branch the sums balance instead, so a constant signal passes at
                    // gain 1.
                    m_B0 = (1.0 + cosine) / 2.0 / a0;
                    m_B1 = -(1.0 + cosine) / a0;
                }
                else
                {
                    m_B0 = (1.0 - cosine) / 2.0 / a0;
                    m_B1 = (1.0 - cosine) / a0;
                }
                m_B2 = m_B0;
                m_A1 = -2.0 * cosine / a0;
                m_A2 = (1.0 - alpha) / a0;
            }

            static const Parameter s_Parameters[2];
            struct State
            {
                double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            };
            bool m_HighPass;
            bool m_Dirty = true;
            int m_Channels = 0, m_Rate = 0;
            double m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
            KitVector<State> m_State;
        };
        const DSPEffect::Parameter BiquadEffect::s_Parameters[2] = {{10.0f, 22000.0f, 5000.0f}, {1.0f, 10.0f, 1.0f}};

        // Each echo repeats the delayed signal, scaled by the decay ratio.
        class EchoEffect : public DSPEffect
        {
        public:
            EchoEffect() : DSPEffect(s_Parameters, 5) {}

            void Process(const float* in, float* out, unsigned int frames, int channels, int rate) override
            {
                // Milliseconds to frames, rounded: 500 ms at 48000 Hz is 24000. At least one frame
                // is kept, because the position is taken modulo this length.
                const size_t delay = std::max<size_t>(1, size_t(double(Value(kEchoDelay)) * rate / 1000.0 + 0.5));
                // A new delay or channel count empties the line and drops the echoes still
                // sounding; changes of decay or mix leave them running.
                if (channels != m_Channels || delay != m_Delay)
                {
                    m_Channels = channels;
                    m_Delay = delay;
                    m_Line.assign(delay * size_t(channels), 0.0f);
                    m_Pos = 0;
                }
                const float decay = Value(kEchoDecayRatio), dry = Value(kEchoDryMix), wet = Value(kEchoWetMix);
                // Zero means all channels. With a limit of 2 on six channels, the first two are
                // echoed and the other four are copied through.
                const int echoed = Value(kEchoMaxChannels) == 0.0f ? channels : std::min(channels, int(Value(kEchoMaxChannels)));
                for (unsigned int i = 0; i < frames; ++i)
                {
                    for (int c = 0; c < channels; ++c)
                    {
                        const size_t k = size_t(i) * channels + c;
                        if (c >= echoed)
                        {
                            out[k] = in[k];
                            continue;
                        }
                        // The line holds exactly one delay's worth of frames, so the slot about to
                        // be overwritten contains the sample from one delay ago.
                        float& tap = m_Line[m_Pos * size_t(channels) + size_t(c)];
                        const float delayed = tap;
                        out[k] = dry * in[k] + wet * delayed;
                        // Feeding the delayed sample back makes the repeats fade by the ratio: at
                        // 0.5 a click returns at 1, 0.5 and 0.25 before the wet mix. At a ratio of
                        // 1 they do not fade.
                        tap = in[k] + delayed * decay;
                    }
                    m_Pos = (m_Pos + 1) % m_Delay;
                }
            }

        private:
            static const Parameter s_Parameters[5];
            int m_Channels = 0;
            size_t m_Delay = 0, m_Pos = 0;
            KitVector<float> m_Line;
        };
        // Rows are found by index, so their order has to match the kEcho constants.
        const DSPEffect::Parameter EchoEffect::s_Parameters[5] = {
            {10.0f, 5000.0f, 500.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 16.0f, 0.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}};

        // Soft clipping: (1 + k) x / (1 + k |x|), k = 2 level / (1 - level).
        class DistortionEffect : public DSPEffect
        {
        public:
            DistortionEffect() : DSPEffect(s_Parameters, 1) {}

            void Process(const float* in, float* out, unsigned int frames, int channels, int) override
            {
                // A level of 1 would divide by zero below, so it is held just under.
                const float level = std::min(Value(kDistortionLevel), 0.9999f);
                const float k = 2.0f * level / (1.0f - level);
                // At level 0.5 k is 2, so an input of 0.5 becomes 1.5 / 2 = 0.75 while 1.0 stays
                // 1.0. Level 0 gives k = 0 and leaves the signal unchanged.
                for (size_t i = 0; i < size_t(frames) * channels; ++i)
                    out[i] = (1.0f + k) * in[i] / (1.0f + k * std::fabs(in[i]));
            }

        private:
            static const Parameter s_Parameters[1];
        };
        const DSPEffect::Parameter DistortionEffect::s_Parameters[1] = {{0.0f, 1.0f, 0.5f}};

        // Three taps swinging around the delay, a third of a cycle apart.
        class ChorusEffect : public DSPEffect
        {
        public:
            ChorusEffect() : DSPEffect(s_Parameters, 7) {}

            void Process(const float* in, float* out, unsigned int frames, int channels, int rate) override
            {
                // The delay can reach 100 ms and a full depth doubles it, so the line holds 200 ms
                // plus a few frames for interpolation: 9604 frames at 48000 Hz.
                const size_t length = size_t(0.2 * rate) + 4;
                if (channels != m_Channels || rate != m_Rate)
                {
                    m_Channels = channels;
                    m_Rate = rate;
                    m_Line.assign(length * size_t(channels), 0.0f);
                    m_Pos = 0;
                    m_Phase = 0.0;
                }
                const double baseDelay = double(Value(kChorusDelay)) * rate / 1000.0;
                const double depth = Value(kChorusDepth);
                const double phaseStep = 2.0 * kPi * Value(kChorusRate) / rate;
                const float dry = Value(kChorusDryMix);
                const float wet[3] = {Value(kChorusWetMix1), Value(kChorusWetMix2), Value(kChorusWetMix3)};
                for (unsigned int i = 0; i < frames; ++i)
                {
                    // The new frame is stored before the taps read, so a delay of zero finds the
                    // current sample.
                    for (int c = 0; c < channels; ++c)
                        m_Line[m_Pos * size_t(channels) + size_t(c)] = in[size_t(i) * channels + c];
                    for (int c = 0; c < channels; ++c)
                    {
                        double sum = dry * in[size_t(i) * channels + c];
                        for (int t = 0; t < 3; ++t)
                        {
                            // At 48000 Hz a 40 ms delay is 1920 frames, and a depth of 0.03 swings
                            // each tap by about 58 frames either way.
                            const double d = baseDelay * (1.0 + depth * std::sin(m_Phase + t * 2.0 * kPi / 3.0));
                            // Stopping two short of the length keeps the older neighbour b inside
                            // the line, where it has not yet been overwritten.
                            const double back = std::clamp(d, 0.0, double(length - 2));
                            const size_t whole = size_t(back);
                            const double fraction = back - double(whole);
                            // The length is added before subtracting because the type is unsigned
                            // and would otherwise wrap below zero. Stepping back once more gives
                            // b, the next older frame, for interpolating the fractional delay.
                            const size_t a = (m_Pos + length - whole) % length;
                            const size_t b = (a + length - 1) % length;
                            const double va = m_Line[a * size_t(channels) + size_t(c)], vb = m_Line[b * size_t(channels) + size_t(c)];
                            sum += wet[t] * (va + (vb - va) * fraction);
                        }
                        out[size_t(i) * channels + c] = float(sum);
                    }
                    m_Pos = (m_Pos + 1) % length;
                    // The phase moves once per frame, so all channels swing together. Wrapping it
                    // at a full turn keeps its precision over long playback.
                    m_Phase = std::fmod(m_Phase + phaseStep, 2.0 * kPi);
                }
            }

        private:
            static const Parameter s_Parameters[7];
            int m_Channels = 0, m_Rate = 0;
            size_t m_Pos = 0;
            double m_Phase = 0.0;
            KitVector<float> m_Line;
        };
        const DSPEffect::Parameter ChorusEffect::s_Parameters[7] = {{0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 0.5f},
            {0.0f, 1.0f, 0.5f}, {0.1f, 100.0f, 40.0f}, {0.0f, 20.0f, 0.8f}, {0.0f, 1.0f, 0.03f}};

        class SfxReverbEffect : public DSPEffect
        {
        public:
            SfxReverbEffect() : DSPEffect(s_Parameters, kSfxReverbParameterCount) {}

            void Process(const float* in, float* out, unsigned int frames, int channels, int rate) override
            {
                // The flag starts set, so the engine receives its properties before the first
                // block and again after a parameter change.
                if (m_Dirty)
                {
                    ReverbProperties p = {};
                    p.room = int(Value(kSfxReverbRoom));
                    p.roomHF = int(Value(kSfxReverbRoomHF));
                    p.roomLF = int(Value(kSfxReverbRoomLF));
                    p.decayTime = Value(kSfxReverbDecayTime);
                    p.decayHFRatio = Value(kSfxReverbDecayHFRatio);
                    // Fixed, since this effect fills it from no parameter of its own.
                    p.decayLFRatio = 1.0f;
                    p.reflections = int(Value(kSfxReverbReflectionsLevel));
                    p.reflectionsDelay = Value(kSfxReverbReflectionsDelay);
                    p.reverb = int(Value(kSfxReverbReverbLevel));
                    p.reverbDelay = Value(kSfxReverbReverbDelay);
                    p.diffusion = Value(kSfxReverbDiffusion);
                    p.density = Value(kSfxReverbDensity);
                    p.hfReference = Value(kSfxReverbHFReference);
                    p.lfReference = Value(kSfxReverbLFReference);
                    m_Engine.SetProperties(p);
                    m_Dirty = false;
                }
                const float dry = MillibelsToGain(Value(kSfxReverbDryLevel));
                // This loop assigns, so it has to run before the engine writes its part to the
                // same buffer. The engine reads the unscaled input, so the dry level does not
                // change the reverb, provided in and out are separate buffers.
                for (size_t i = 0; i < size_t(frames) * channels; ++i)
                    out[i] = in[i] * dry;
                m_Engine.Process(in, out, frames, channels, rate, 1.0f);
            }

        private:
            void Changed() override { m_Dirty = true; }
            static const Parameter s_Parameters[kSfxReverbParameterCount];
            bool m_Dirty = true;
            ReverbEngine m_Engine;
        };
        // The order follows the kSfxReverb indexes, as with the other tables. The levels are later
        // cut to whole numbers when the properties are built.
        const DSPEffect::Parameter SfxReverbEffect::s_Parameters[kSfxReverbParameterCount] = {{-10000.0f, 0.0f, 0.0f},
            {-10000.0f, 0.0f, -10000.0f}, {-10000.0f, 0.0f, 0.0f}, {0.1f, 20.0f, 1.0f}, {0.1f, 2.0f, 0.5f}, {-10000.0f, 1000.0f, -10000.0f},
            {0.0f, 0.3f, 0.02f}, {-10000.0f, 2000.0f, 0.0f}, {0.0f, 0.1f, 0.04f}, {0.0f, 100.0f, 100.0f}, {0.0f, 100.0f, 100.0f},
            {20.0f, 20000.0f, 5000.0f}, {-10000.0f, 0.0f, 0.0f}, {20.0f, 10000.0f, 250.0f}};
    }

    // Keeps a pointer to the table, not a copy, so the table must outlive the effect; the classes
    // above pass static ones. Starting values are stored without calling Changed(), which could
    // not reach a derived class from here, so dirty flags have to start set.
    DSPEffect::DSPEffect(const Parameter* parameters, int count) : m_Parameters(parameters), m_Count(count)
    {
        for (int i = 0; i < count; ++i)
            m_Values[i] = parameters[i].initial;
    }

    Result DSPEffect::Set(int index, float value)
    {
        // Values out of range are refused, not clamped, and the old value stays: a low-pass
        // cut-off of 5 fails against the minimum of 10. The index is tested first because the
        // later tests use it on the table.
        if (index < 0 || index >= m_Count || !std::isfinite(value) || value < m_Parameters[index].minimum ||
            value > m_Parameters[index].maximum)
            return kErrInvalidParam;
        m_Values[index] = value;
        // Called after the value is stored, so an override can already read the new one.
        Changed();
        return kOK;
    }

    Result DSPEffect::Get(int index, float* value) const
    {
        if (index < 0 || index >= m_Count || value == nullptr)
            return kErrInvalidParam;
        *value = m_Values[index];
        return kOK;
    }

    // A null result means there is no built-in effect for the type, which createDSPByType reports
    // as kErrUnsupported. The caller owns the effect returned.
    std::unique_ptr<DSPEffect> CreateEffect(DSPType type)
    {
        switch (type)
        {
            case kDSPTypeLowPass: return std::unique_ptr<DSPEffect>(new BiquadEffect(false));
            case kDSPTypeHighPass: return std::unique_ptr<DSPEffect>(new BiquadEffect(true));
            case kDSPTypeEcho: return std::unique_ptr<DSPEffect>(new EchoEffect());
            case kDSPTypeDistortion: return std::unique_ptr<DSPEffect>(new DistortionEffect());
            case kDSPTypeChorus: return std::unique_ptr<DSPEffect>(new ChorusEffect());
            case kDSPTypeSfxReverb: return std::unique_ptr<DSPEffect>(new SfxReverbEffect());
            default: return nullptr;
        }
    }
}
