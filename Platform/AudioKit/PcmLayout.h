#pragma once
// Where a file's PCM samples are and how they are stored; conversions to the kit's forms.

#include "Platform/AudioKit/AudioKitTypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AudioKit
{
    struct PcmLayout
    {
        SoundType type = kSoundTypeUnknown;
        SoundFormat format = kFormatNone;
        int bits = 0;
        int channels = 0;
        int rate = 0;
        uint64_t dataOffset = 0;
        uint64_t dataBytes = 0; // whole frames only
        // What the header said before the check held it to the bytes present: more than
        // dataBytes for a cut file, which plays what is there.
        uint64_t declaredBytes = 0;
        bool bigEndian = false;
        bool unsigned8 = false;

        int BytesPerFrame() const { return channels * (bits / 8); }
        uint64_t Frames() const { return BytesPerFrame() ? dataBytes / BytesPerFrame() : 0; }
    };

    int BitsOfFormat(SoundFormat format);
    // Checks channel count, rate and format; kErrFormat when unusable.
    Result ValidateLayout(PcmLayout& layout, uint64_t bytesPresent);

    // File bytes into the kit's stored form in place (little-endian, signed 8-bit).
    void ToNativePcm(unsigned char* bytes, size_t size, const PcmLayout& layout);
    // Stored (native) PCM into floats.
    void NativePcmToFloat(const unsigned char* bytes, size_t samples, SoundFormat format, float* out);

    // A float sample scaled and clamped into an integer range; not a number gives 0 (casting it
    // is undefined).
    inline int32_t ScaledPcmSample(float v, double scale, double low, double high)
    {
        if (v != v)
            return 0;
        return int32_t(std::clamp(double(v) * scale, low, high));
    }

    // One stored sample as a float.
    inline float NativeSample(const unsigned char* p, size_t index, SoundFormat format)
    {
        switch (format)
        {
            case kFormatPCM8: return float(int8_t(p[index])) / 128.0f;
            case kFormatPCM16:
            {
                int16_t v;
                std::memcpy(&v, p + index * 2, 2);
                return float(v) * (1.0f / 32768.0f);
            }
            case kFormatPCM24:
            {
                const unsigned char* s = p + index * 3;
                const int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
                return float(v) / 8388608.0f;
            }
            case kFormatPCM32:
            {
                int32_t v;
                std::memcpy(&v, p + index * 4, 4);
                return float(double(v) / 2147483648.0);
            }
            case kFormatPCMFloat:
            {
                float v;
                std::memcpy(&v, p + index * 4, 4);
                return v;
            }
            default: return 0.0f;
        }
    }
}
