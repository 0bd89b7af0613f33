// Mixing one voice into its group's block: fetching and resampling the source, the distance and
// pan gains, start and end delays, loops and the end of the sound.
#include "Platform/AudioKit/Channel.h"

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/PcmLayout.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        const float kPi = 3.14159265358979f;
        // Frames asked of the decoder in one read, so Fill can run this far past the frame it
        // needs.
        const unsigned int kDecodeChunk = 1024;

        float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        Vector Sub(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
        Vector Cross(const Vector& a, const Vector& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
        float Length(const Vector& a) { return std::sqrt(Dot(a, a)); }
    }

    // A generator is run at the output's channel count; any other voice needs m_Sound to be set.
    unsigned int Channel::SourceChannels() const
    {
        if (m_Generator)
            return unsigned(m_System->OutputChannels());
        return unsigned(m_Sound->m_Channels);
    }

    // Makes sure the decoded window covers frame upTo. False means either that data is not ready
    // yet or that the voice has finished, and m_Finished tells the two apart.
    bool Channel::Fill(uint64_t upTo)
    {
        Decoder* decoder = m_Decoder ? m_Decoder.get() : m_Sound->m_Stream.get();
        const unsigned int channels = SourceChannels();
        // Keep the window small: frames before the read position are not needed again.
        const uint64_t keepFrom = uint64_t(m_Position) > 0 ? uint64_t(m_Position) - 1 : 0;
        // Trimming waits for more than 4096 stale frames, so the erase does not move the window on
        // each call. With a start of 0 and a position of 5000.5, keepFrom is 4999 and 4999 frames
        // go, if that many are held.
        if (keepFrom > m_WindowStart + 4096)
        {
            const uint64_t drop = std::min<uint64_t>(keepFrom - m_WindowStart, m_Window.size() / channels);
            m_Window.erase(m_Window.begin(), m_Window.begin() + ptrdiff_t(drop * channels));
            m_WindowStart += drop;
        }
        int emptyLoops = 0;
        while (m_WindowStart + m_Window.size() / channels <= upTo)
        {
            if (m_Finished)
                return false;
            const size_t old = m_Window.size();
            // Grown for a full chunk, then cut back to what was really decoded, so the window's
            // size stays an exact count of valid frames.
            m_Window.resize(old + size_t(kDecodeChunk) * channels);
            unsigned int got = 0;
            const Result result = decoder->Read(m_Window.data() + old, kDecodeChunk, &got);
            m_Window.resize(old + size_t(got) * channels);
            m_DecodedFrames += got;
            // Nothing arrived yet, so the voice is left unfinished and a later call tries again.
            if (result == kErrNotReady && got == 0)
                return false;
            if (result != kOK && result != kErrNotReady)
            {
                // The end of the data (or data the decoder cannot read on): loop or finish.
                if (Looping() && result == kErrFileEOF && decoder->Seek(0) == kOK && (got > 0 || ++emptyLoops < 2))
                    continue;
                m_Finished = true;
            }
            else
                emptyLoops = 0;
        }
        return true;
    }

    // Frames before the window, past the end or not yet decoded read as zero, so interpolation
    // after the last frame fades towards silence.
    float Channel::SampleAt(uint64_t frame, int channel)
    {
        // Compressed samples and streams: from the decoded window.
        if (frame < m_WindowStart || !Fill(frame))
            return 0.0f;
        const size_t index = size_t(frame - m_WindowStart) * SourceChannels() + channel;
        return index < m_Window.size() ? m_Window[index] : 0.0f;
    }

    // Fills a matrix with one row per source channel and outChannels entries in each row. The
    // pitch factor comes out separately, because Mix needs it for the resampling step.
    void Channel::ComputeGains(float* gains, int sourceChannels, int outChannels, float* pitchScale)
    {
        float volume = m_Mute ? 0.0f : m_Volume;
        float pan = m_Pan;
        *pitchScale = 1.0f;
        if (m_Mode & kMode3D)
        {
            const System& s = *m_System;
            const Vector rel = Sub(m_Position3D, s.m_ListenerPosition);
            const float distance = Length(rel);
            float gain;
            if ((m_Mode & kMode3DCustomRolloff) && s.m_Rolloff)
                gain = s.m_Rolloff(this, distance);
            else
            {
                // Inverse distance rolloff. With a minimum of 1, a maximum of 100 and a scale of
                // 1, a distance of 4 gives 1/4 = 0.25; a scale of 2 gives 1 / (1 + 3 * 2) = 1/7.
                // Inside the minimum distance the gain stays 1, and beyond the maximum it falls no
                // further.
                const float clamped = std::clamp(distance, m_MinDistance, std::max(m_MinDistance, m_MaxDistance));
                const float scaled = m_MinDistance + (clamped - m_MinDistance) * s.m_RolloffScale;
                gain = scaled > 0.0f ? m_MinDistance / scaled : 1.0f;
            }
            // A custom rolloff can return anything, so its result is forced into 0 to 1 before
            // use.
            if (!std::isfinite(gain))
                gain = 0.0f;
            gain = std::clamp(gain, 0.0f, 1.0f);
            float pan3D = 0.0f;
            // A voice on top of the listener has no direction, so pan, cone and Doppler keep their
            // neutral values.
            if (distance > 1e-6f)
            {
                const Vector toVoice = {rel.x / distance, rel.y / distance, rel.z / distance};
                // Up cross forward gives the listener's right: (0,1,0) and (0,0,1) give (1,0,0).
                // Dividing by its length brings pan3D into -1 to 1 even when the listener's
                // vectors are not of unit length.
                Vector right = Cross(s.m_ListenerUp, s.m_ListenerForward);
                const float rightLength = Length(right);
                if (rightLength > 1e-6f)
                    pan3D = Dot(toVoice, right) / rightLength;
                // A wide voice comes from all around: at 180 degrees of spread it sits in the middle.
                pan3D *= std::cos(m_Spread * 0.5f * kPi / 180.0f);
                if (m_ConeInside < 360.0f)
                {
                    const float orientationLength = Length(m_ConeOrientation);
                    if (orientationLength > 1e-6f)
                    {
                        // Negated because the cone is measured from the voice towards the
                        // listener. Doubling the angle off the axis gives a full cone width,
                        // comparable with m_ConeInside and m_ConeOutside.
                        const float cosine = -Dot(toVoice, m_ConeOrientation) / orientationLength;
                        const float angle = 2.0f * std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / kPi;
                        float cone = 1.0f;
                        // Testing the outside first means the blend below runs only when outside
                        // exceeds inside, so its divisor is positive. With an inside of 90, an
                        // outside of 180 and an outside volume of 0.5, an angle of 135 gives 0.75.
                        if (angle >= m_ConeOutside)
                            cone = m_ConeOutsideVolume;
                        else if (angle > m_ConeInside)
                            cone = 1.0f + (m_ConeOutsideVolume - 1.0f) * (angle - m_ConeInside) / (m_ConeOutside - m_ConeInside);
                        gain *= cone;
                    }
                }
                const float k = s.m_DopplerScale * m_DopplerLevel;
                if (k > 0.0f)
                {
                    const float c = 340.0f * s.m_DistanceFactor;
                    const Vector towardsListener = {-toVoice.x, -toVoice.y, -toVoice.z};
                    // Positive speeds point from the voice to the listener, so an approaching
                    // voice raises the pitch and a retreating listener lowers it. A voice
                    // approaching at 34 with c = 340 gives 340 / 306, about 1.11.
                    const float voiceSpeed = Dot(m_Velocity, towardsListener) * k;
                    const float listenerSpeed = Dot(s.m_ListenerVelocity, towardsListener) * k;
                    // The floor of a tenth of c keeps both terms positive when something moves at
                    // or above the speed of sound.
                    const float scale = std::max(0.1f * c, c - listenerSpeed) / std::max(0.1f * c, c - voiceSpeed);
                    *pitchScale = std::clamp(scale, 0.1f, 10.0f);
                }
            }
            // The pan level blends the plain and the positioned voice: at 0 position has no effect
            // on pan or volume, at 1 it decides both. A gain of 0.25 at level 0.5 scales the
            // volume by 0.625.
            pan = pan * (1.0f - m_PanLevel) + pan3D * m_PanLevel;
            volume *= 1.0f + (gain - 1.0f) * m_PanLevel;
        }
        // The voice's own loudness, before panning and before its groups' volumes.
        m_Audibility = volume;
        std::fill(gains, gains + sourceChannels * outChannels, 0.0f);
        if (sourceChannels == 1)
        {
            if (outChannels == 1)
                gains[0] = volume;
            else
            {
                // Constant power panning: -1 to 1 maps to an angle from 0 to 90 degrees. The
                // centre gives about 0.707 on each side, so the summed power stays the same as the
                // voice moves.
                const float a = (pan + 1.0f) * kPi * 0.25f;
                gains[0] = std::cos(a) * volume;
                gains[1] = std::sin(a) * volume;
            }
        }
        else if (sourceChannels == 2 && outChannels == 1)
            gains[0] = gains[1] = 0.5f * volume;
        else if (sourceChannels == 2)
        {
            // For stereo sources the pan is a balance: the far side is turned down and the near
            // side is never raised. A pan of 0.5 gives 0.5 left and 1.0 right.
            gains[0] = std::min(1.0f, 1.0f - pan) * volume;
            gains[1 * outChannels + 1] = std::min(1.0f, 1.0f + pan) * volume;
        }
        else
        {
            // Wider sources map channel to channel without panning, and source channels with no
            // matching output are dropped.
            for (int c = 0; c < sourceChannels && c < outChannels; ++c)
                gains[c * outChannels + c] = volume;
        }
    }

    // Resamples raw PCM straight from the sound's memory by linear interpolation. It returns the
    // frames written and sets finished once the position reaches the end. The format is a template
    // argument, so it is a constant inside the sample loop.
    template <int Format>
    unsigned int Channel::ResamplePcm(unsigned int count, double step, bool* finished)
    {
        const unsigned char* data = m_Sound->m_Data.data();
        const uint64_t length = m_Sound->m_LengthFrames;
        const int channels = m_Sound->m_Channels;
        const bool looping = Looping();
        unsigned int i = 0;
        for (; i < count; ++i)
        {
            const uint64_t frame = uint64_t(m_Position);
            if (frame >= length)
            {
                *finished = true;
                break;
            }
            const float fraction = float(m_Position - double(frame));
            // The last frame blends into frame 0 when looping, which hides the seam. Otherwise
            // next becomes length, and b is taken as silence.
            const uint64_t next = frame + 1 < length ? frame + 1 : (looping ? 0 : length);
            float* out = m_Block.data() + size_t(i) * channels;
            for (int c = 0; c < channels; ++c)
            {
                const float a = NativeSample(data, size_t(frame) * channels + c, SoundFormat(Format));
                if (fraction == 0.0f)
                    out[c] = a;
                else
                {
                    const float b = next < length ? NativeSample(data, size_t(next) * channels + c, SoundFormat(Format)) : 0.0f;
                    out[c] = a + (b - a) * fraction;
                }
            }
            // The fractional part survives the wrap: with a length of 100, position 99 plus a step
            // of 3 becomes 2. Setting it to 0 instead would shift the loop's timing.
            m_Position += step;
            if (m_Position >= double(length) && looping && length > 0)
                m_Position = std::fmod(m_Position, double(length));
        }
        return i;
    }

    void Channel::Mix(float* acc, unsigned int frames, uint64_t clock, int outChannels)
    {
        if (!m_Live || m_Paused)
            return;
        const uint64_t blockEnd = clock + frames;
        if (m_StartClock >= blockEnd)
            return;
        // Start and end are placed to the frame within the block. At clock 1000 with 512 frames, a
        // start at 1100 and an end at 1400 give begin 100, end 400 and a count of 300.
        const unsigned int begin = m_StartClock > clock ? unsigned(m_StartClock - clock) : 0;
        unsigned int end = frames;
        bool endsHere = false;
        // An end exactly on the block's edge is left to the next block, which then mixes zero
        // frames and ends the voice.
        if (m_HasEnd && m_EndClock < blockEnd)
        {
            end = m_EndClock > clock ? unsigned(m_EndClock - clock) : 0;
            endsHere = true;
        }
        if (end < begin)
            end = begin;
        const unsigned int count = end - begin;
        const int sourceChannels = int(SourceChannels());
        // Room for 16 source rows of 8 outputs, hence the cap of 16 here and in the mixing loops.
        // m_Block still uses the full source channel count as its stride.
        float gains[16 * 8];
        float pitch = 1.0f;
        ComputeGains(gains, std::min(sourceChannels, 16), outChannels, &pitch);
        m_Block.resize(size_t(count) * sourceChannels);
        bool finished = false;
        if (m_Generator)
        {
            KitVector<float>& silence = m_System->m_Silence;
            silence.assign(size_t(count) * sourceChannels, 0.0f);
            // Cleared because a unit with neither callback nor effect writes nothing, which has to
            // come out as silence.
            std::fill(m_Block.begin(), m_Block.end(), 0.0f);
            m_Generator->Process(silence.data(), m_Block.data(), count, sourceChannels);
        }
        else
        {
            // Source frames per output frame: 22050 Hz played at 44100 with a pitch of 1 moves
            // half a frame each time.
            const double step = double(m_Frequency) * pitch / m_System->m_SampleRate;
            unsigned int i = 0;
            if (m_Sound->IsPCMSample())
            {
                switch (m_Sound->m_Format)
                {
                    case kFormatPCM8: i = ResamplePcm<kFormatPCM8>(count, step, &finished); break;
                    case kFormatPCM16: i = ResamplePcm<kFormatPCM16>(count, step, &finished); break;
                    case kFormatPCM24: i = ResamplePcm<kFormatPCM24>(count, step, &finished); break;
                    case kFormatPCM32: i = ResamplePcm<kFormatPCM32>(count, step, &finished); break;
                    default: i = ResamplePcm<kFormatPCMFloat>(count, step, &finished); break;
                }
            }
            else
            {
                for (; i < count; ++i)
                {
                    const uint64_t frame = uint64_t(m_Position);
                    const float fraction = float(m_Position - double(frame));
                    // Checked before reading, so a late decoder leaves the position where it was
                    // and no sound is skipped.
                    if (!Fill(frame))
                    {
                        if (m_Finished)
                            finished = true;
                        break; // not ready: silence, the position waits
                    }
                    float* out = m_Block.data() + size_t(i) * sourceChannels;
                    for (int c = 0; c < sourceChannels; ++c)
                    {
                        const float a = SampleAt(frame, c);
                        out[c] = fraction == 0.0f ? a : a + (SampleAt(frame + 1, c) - a) * fraction;
                    }
                    // There is no wrap here: on a loop Fill appends the next pass to the window,
                    // so the position keeps counting upwards.
                    m_Position += step;
                }
            }
            // Clears whatever the source did not supply; otherwise samples of an earlier block
            // would be heard.
            std::fill(m_Block.begin() + ptrdiff_t(size_t(i) * sourceChannels), m_Block.end(), 0.0f);
        }
        float* target = acc + size_t(begin) * outChannels;
        const int mixedChannels = std::min(sourceChannels, 16);
        for (unsigned int i = 0; i < count; ++i)
        {
            const float* in = m_Block.data() + size_t(i) * sourceChannels;
            float* out = target + size_t(i) * outChannels;
            for (int c = 0; c < mixedChannels; ++c)
            {
                const float v = in[c];
                if (v == 0.0f)
                    continue;
                const float* g = gains + c * outChannels;
                for (int o = 0; o < outChannels; ++o)
                    out[o] += v * g[o];
            }
        }
        // The reverb send: the voice as it is heard, by its room level.
        if (!m_System->m_Reverbs.empty() && m_Reverb.room > -10000)
        {
            // The room level is in hundredths of a decibel: 0 sends the full signal, -2000 a
            // tenth. The loop only adds, so m_ReverbIn must already hold a block of this size.
            const float send = std::pow(10.0f, float(m_Reverb.room) / 2000.0f);
            float* reverbIn = m_System->m_ReverbIn.data() + size_t(begin) * outChannels;
            for (unsigned int i = 0; i < count; ++i)
            {
                const float* in = m_Block.data() + size_t(i) * sourceChannels;
                for (int c = 0; c < mixedChannels; ++c)
                    for (int o = 0; o < outChannels; ++o)
                        reverbIn[size_t(i) * outChannels + o] += in[c] * gains[c * outChannels + o] * send;
            }
        }
        if (m_History.Wanted())
        {
            // The history receives a whole block, with silence before the start and after the end,
            // so a late start or early end keeps its place in time.
            KitVector<float> heard(size_t(frames) * outChannels, 0.0f);
            for (unsigned int i = 0; i < count; ++i)
            {
                const float* in = m_Block.data() + size_t(i) * sourceChannels;
                for (int c = 0; c < mixedChannels; ++c)
                    for (int o = 0; o < outChannels; ++o)
                        heard[size_t(begin + i) * outChannels + o] += in[c] * gains[c * outChannels + o];
            }
            m_History.Push(heard.data(), frames, outChannels);
        }
        // Only flagged here, because the group is still walking its voices; ChannelGroup::Mix
        // calls End() afterwards.
        if (finished || endsHere)
            m_Ending = true;
    }
}
