#pragma once
// Where a file's PCM samples are and how they are stored; conversions to the kit's forms.

#include "Platform/AudioKit/AudioKitTypes.h"

#include <cstddef>
#include <cstdint>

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
    float NativeSample(const unsigned char* bytes, size_t index, SoundFormat format);
}
