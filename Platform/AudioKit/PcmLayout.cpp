/*
 * Checks a described PCM layout against the bytes present and turns stored samples into floats.
 * File bytes pass through ToNativePcm first, since NativePcmToFloat takes no account of the file's
 * byte order or of unsigned 8-bit samples.
 */
#include "Platform/AudioKit/PcmLayout.h"

#include <cstring>

namespace AudioKit
{
    int BitsOfFormat(SoundFormat format)
    {
        switch (format)
        {
            case kFormatPCM8: return 8;
            case kFormatPCM16: return 16;
            case kFormatPCM24: return 24;
            case kFormatPCM32:
            case kFormatPCMFloat: return 32;
            default: return 0;
        }
    }

    Result ValidateLayout(PcmLayout& layout, uint64_t bytesPresent)
    {
        if (layout.channels < 1 || layout.channels > 16 || layout.rate < 1 || layout.rate > 1000000)
            return kErrFormat;
        if (BitsOfFormat(layout.format) != layout.bits)
            return kErrFormat;
        // Must come before the subtraction below, which is unsigned and would wrap.
        if (layout.dataOffset > bytesPresent)
            return kErrFormat;
        // Kept before the trimming, so that a cut file can still be told from a whole one.
        layout.declaredBytes = layout.dataBytes;
        if (layout.dataBytes > bytesPresent - layout.dataOffset)
            layout.dataBytes = bytesPresent - layout.dataOffset; // a cut file plays what is there
        // At 4 bytes per frame, 1003 bytes become 1000.
        layout.dataBytes -= layout.dataBytes % uint64_t(layout.BytesPerFrame());
        return kOK;
    }

    void ToNativePcm(unsigned char* bytes, size_t size, const PcmLayout& layout)
    {
        const int width = layout.bits / 8;
        if (width == 1 && layout.unsigned8)
        {
            // Flipping the top bit moves the midpoint 128 to 0 and the lowest value 0 to -128.
            for (size_t i = 0; i < size; ++i)
                bytes[i] = (unsigned char)(bytes[i] ^ 0x80);
        }
        if (width > 1 && layout.bigEndian)
        {
            // A trailing partial sample is left as it is.
            for (size_t i = 0; i + width <= size; i += width)
            {
                for (int a = 0, b = width - 1; a < b; ++a, --b)
                {
                    const unsigned char t = bytes[i + a];
                    bytes[i + a] = bytes[i + b];
                    bytes[i + b] = t;
                }
            }
        }
    }

    void NativePcmToFloat(const unsigned char* bytes, size_t samples, SoundFormat format, float* out)
    {
        if (format == kFormatPCMFloat)
        {
            // Float samples are copied unscaled and unclamped, so values beyond 1 survive.
            std::memcpy(out, bytes, samples * 4);
            return;
        }
        for (size_t i = 0; i < samples; ++i)
            out[i] = NativeSample(bytes, i, format);
    }
}
