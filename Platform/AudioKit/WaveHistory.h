#pragma once
// The last mixed frames of a channel or group, for wave data and spectra.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/KitMemory.h"

namespace AudioKit
{
    class WaveHistory
    {
    public:
        static const int kFrames = 16384;
        // Frames are kept only after the first request.
        bool Wanted() const { return m_Wanted; }
        void Push(const float* frames, unsigned int count, int channels);
        Result Wave(float* out, int count, int channelOffset, int channels);
        Result Spectrum(float* out, int count, int channelOffset, int channels, FFTWindow window);

    private:
        bool m_Wanted = false;
        KitVector<float> m_Ring;
        int m_Channels = 0;
        unsigned int m_Write = 0;
    };

    // Magnitudes of the first count bins of an FFT of 2 x count... count values (a power of two).
    void SpectrumOf(const float* samples, int count, FFTWindow window, float* out);
}
