/*
 * Keeps the latest frames of a mix in a ring buffer and turns them into waveforms and magnitude
 * spectra. Push does nothing until the first valid Wave request, direct or through Spectrum, sets
 * m_Wanted and allocates m_Ring. Spectrum fetches twice as many samples as it has bins and passes
 * them to SpectrumOf, which windows them and runs an FFT.
 */
#include "Platform/AudioKit/WaveHistory.h"

#include <cmath>
#include <complex>

namespace AudioKit
{
    namespace
    {
        const double kPi = 3.14159265358979323846;

        double Window(FFTWindow window, int i, int n)
        {
            // x runs from 0 at the first sample to 1 at the last, so n must be at least 2.
            const double x = double(i) / double(n - 1);
            switch (window)
            {
                case kFFTWindowTriangle: return 1.0 - std::fabs(2.0 * x - 1.0);
                case kFFTWindowHamming: return 0.54 - 0.46 * std::cos(2.0 * kPi * x);
                case kFFTWindowHanning: return 0.5 * (1.0 - std::cos(2.0 * kPi * x));
                case kFFTWindowBlackman: return 0.42 - 0.5 * std::cos(2.0 * kPi * x) + 0.08 * std::cos(4.0 * kPi * x);
                case kFFTWindowBlackmanHarris:
                    return 0.35875 - 0.48829 * std::cos(2.0 * kPi * x) + 0.14128 * std::cos(4.0 * kPi * x) - 0.01168 * std::cos(6.0 * kPi * x);
                default: return 1.0;
            }
        }

        bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }
    }

    void WaveHistory::Push(const float* frames, unsigned int count, int channels)
    {
        if (!m_Wanted)
            return;
        // The ring's stride depends on the channel count, so a change discards the history and
        // starts from silence.
        if (channels != m_Channels)
        {
            m_Channels = channels;
            m_Ring.assign(size_t(kFrames) * channels, 0.0f);
            m_Write = 0;
        }
        for (unsigned int i = 0; i < count; ++i)
        {
            for (int c = 0; c < channels; ++c)
                m_Ring[size_t(m_Write) * channels + c] = frames[size_t(i) * channels + c];
            // m_Write is the next slot to fill, which is also the oldest frame.
            m_Write = (m_Write + 1) % kFrames;
        }
    }

    Result WaveHistory::Wave(float* out, int count, int channelOffset, int channels)
    {
        if (out == nullptr || count <= 0 || count > kFrames || channelOffset < 0 || channelOffset >= channels)
            return kErrInvalidParam;
        if (!m_Wanted)
        {
            // From now on the last frames are kept; until then they read as silence.
            m_Wanted = true;
            m_Channels = channels;
            m_Ring.assign(size_t(kFrames) * channels, 0.0f);
            m_Write = 0;
        }
        for (int i = 0; i < count; ++i)
        {
            // Adding kFrames keeps the value from going below zero. With m_Write 10 and count 100,
            // i = 0 reads frame 16294 and i = 99 reads frame 9, the newest.
            const unsigned int frame = (m_Write + unsigned(kFrames - count + i)) % kFrames;
            out[i] = m_Ring[size_t(frame) * m_Channels + channelOffset];
        }
        return kOK;
    }

    Result WaveHistory::Spectrum(float* out, int count, int channelOffset, int channels, FFTWindow window)
    {
        // The upper limit makes count * 2 at most 16384, which is all the ring holds.
        if (!PowerOfTwo(count) || count < 64 || count > 8192)
            return kErrInvalidParam;
        KitVector<float> samples(size_t(count) * 2);
        const Result result = Wave(samples.data(), count * 2, channelOffset, channels);
        if (result != kOK)
            return result;
        SpectrumOf(samples.data(), count, window, out);
        return kOK;
    }

    void SpectrumOf(const float* samples, int count, FFTWindow window, float* out)
    {
        const int n = count * 2;
        KitVector<std::complex<double>> data(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            data[size_t(i)] = samples[i] * Window(window, i, n);
        // Iterative radix-2 transform.
        for (int i = 1, j = 0; i < n; ++i)
        {
            // j counts in bit-reversed order by carrying from the top bit down: for n = 8 it goes
            // 4, 2, 6, 1. Swapping when i < j exchanges each pair once.
            int bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap(data[size_t(i)], data[size_t(j)]);
        }
        // Each pass joins neighbouring transforms of length / 2 into ones of length, with w
        // stepping through the roots of unity. a and b are copied first because both slots are
        // overwritten.
        for (int length = 2; length <= n; length <<= 1)
        {
            const std::complex<double> step = std::polar(1.0, -2.0 * kPi / length);
            for (int i = 0; i < n; i += length)
            {
                std::complex<double> w(1.0);
                for (int k = 0; k < length / 2; ++k)
                {
                    const std::complex<double> a = data[size_t(i + k)], b = data[size_t(i + k + length / 2)] * w;
                    data[size_t(i + k)] = a + b;
                    data[size_t(i + k + length / 2)] = a - b;
                    w *= step;
                }
            }
        }
        // A full-scale sine reads about 1 in its bin (rectangular window).
        for (int i = 0; i < count; ++i)
            out[i] = float(std::abs(data[size_t(i)]) * 2.0 / n);
    }
}
