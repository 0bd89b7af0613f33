/*
 * Turns millibel levels into gains and adds reverb on top of what the output buffer already holds.
 * For each channel, Process writes the input into a predelay line and reads it back at two delays.
 * The later signal runs through parallel combs and then through all-passes in series; the earlier
 * one goes straight to the output. Prepare sizes the lines and derives the coefficients, and
 * Process calls it when properties, channel count or rate have changed.
 */
#include "Platform/AudioKit/ReverbEngine.h"

#include <algorithm>
#include <cmath>

namespace AudioKit
{
    namespace
    {
        // Delay lengths at 44100 Hz, scaled to the output rate.
        const unsigned int kCombLengths[4] = {1116, 1188, 1277, 1356};
        const unsigned int kAllPassLengths[2] = {556, 441};
        const unsigned int kStereoSpread = 23;
    }

    float MillibelsToGain(float millibels)
    {
        // The cut-off gives an exact zero. Above it, 2000 millibels are a factor of ten, so 0
        // gives 1.0 and -2000 gives 0.1.
        if (millibels <= -10000.0f)
            return 0.0f;
        return std::pow(10.0f, millibels / 2000.0f);
    }

    void ReverbEngine::Prepare(int channels, int rate)
    {
        const double scale = double(rate) / 44100.0;
        const float decay = std::max(0.1f, m_Properties.decayTime);
        const float hfRatio = std::clamp(m_Properties.decayHFRatio, 0.1f, 2.0f);
        // Rebuilding the lines clears the ringing tail, so it happens only when their shape
        // changes. A plain property change keeps the samples and recomputes only the coefficients
        // below.
        if (channels != m_Channels || rate != m_Rate)
        {
            m_Combs.assign(size_t(channels) * 4, Line());
            m_AllPasses.assign(size_t(channels) * 2, Line());
            m_Predelay.assign(size_t(channels), Line());
            for (int c = 0; c < channels; ++c)
            {
                // Longer lines on later channels keep their tails from matching. At 44100 Hz the
                // first comb holds 1116 + 1 samples on channel 0 and 1139 + 1 on channel 1.
                const unsigned int spread = unsigned(c) * kStereoSpread;
                for (int i = 0; i < 4; ++i)
                    m_Combs[size_t(c) * 4 + i].buffer.assign(size_t((kCombLengths[i] + spread) * scale) + 1, 0.0f);
                for (int i = 0; i < 2; ++i)
                    m_AllPasses[size_t(c) * 2 + i].buffer.assign(size_t((kAllPassLengths[i] + spread) * scale) + 1, 0.0f);
                // At 0.4 s the line is longer than the largest delay Process reads, 0.3 s, so its
                // read index can't go below zero.
                m_Predelay[size_t(c)].buffer.assign(size_t(0.4 * rate) + 1, 0.0f);
            }
            m_Channels = channels;
            m_Rate = rate;
        }
        for (Line& comb : m_Combs)
        {
            const double seconds = double(comb.buffer.size()) / rate;
            // Chosen so the loop falls to a thousandth after `decay` seconds. A 0.03 s line with a
            // 1.5 s decay gets 10^-0.06, about 0.87 a pass.
            comb.feedback = float(std::pow(10.0, -3.0 * seconds / decay));
            comb.damp = std::clamp(1.0f - hfRatio * 0.5f, 0.0f, 0.95f) * (1.0f - MillibelsToGain(float(m_Properties.roomHF)) * 0.5f);
        }
        // With diffusion 0 the feedback is 0 and the stage is a plain delay.
        for (Line& pass : m_AllPasses)
            pass.feedback = 0.5f * std::clamp(m_Properties.diffusion / 100.0f, 0.0f, 1.0f);
        m_Wet = MillibelsToGain(float(m_Properties.room)) * MillibelsToGain(float(m_Properties.reverb)) * 0.25f;
        m_Reflections = MillibelsToGain(float(m_Properties.room)) * MillibelsToGain(float(m_Properties.reflections));
        m_Dirty = false;
    }

    void ReverbEngine::Process(const float* in, float* out, unsigned int frames, int channels, int rate, float inputGain)
    {
        if (m_Properties.room <= -10000 || inputGain <= 0.0f)
            return; // dry: nothing is added and no tail builds up
        if (m_Dirty || channels != m_Channels || rate != m_Rate)
            Prepare(channels, rate);
        const size_t reverbDelay = size_t(std::clamp(m_Properties.reverbDelay, 0.0f, 0.1f) * rate);
        const size_t reflectionsDelay = size_t(std::clamp(m_Properties.reflectionsDelay, 0.0f, 0.3f) * rate);
        for (int c = 0; c < channels; ++c)
        {
            Line& pre = m_Predelay[size_t(c)];
            const size_t preLength = pre.buffer.size();
            for (unsigned int i = 0; i < frames; ++i)
            {
                const float x = in[size_t(i) * channels + c] * inputGain;
                // Written before the two reads, so a delay of 0 returns the current sample.
                pre.buffer[pre.pos] = x;
                const float early = pre.buffer[(pre.pos + preLength - reflectionsDelay) % preLength];
                const float late = pre.buffer[(pre.pos + preLength - reverbDelay) % preLength];
                pre.pos = unsigned((pre.pos + 1) % preLength);
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                {
                    Line& comb = m_Combs[size_t(c) * 4 + k];
                    const float y = comb.buffer[comb.pos];
                    // A one-pole low-pass inside the loop: the higher `damp`, the faster high
                    // frequencies die away.
                    comb.store = y * (1.0f - comb.damp) + comb.store * comb.damp;
                    comb.buffer[comb.pos] = late + comb.store * comb.feedback;
                    comb.pos = unsigned((comb.pos + 1) % comb.buffer.size());
                    sum += y;
                }
                for (int k = 0; k < 2; ++k)
                {
                    Line& pass = m_AllPasses[size_t(c) * 2 + k];
                    const float delayed = pass.buffer[pass.pos];
                    const float y = delayed - sum * pass.feedback;
                    pass.buffer[pass.pos] = sum + delayed * pass.feedback;
                    pass.pos = unsigned((pass.pos + 1) % pass.buffer.size());
                    sum = y;
                }
                out[size_t(i) * channels + c] += sum * m_Wet + early * m_Reflections;
            }
        }
    }
}
