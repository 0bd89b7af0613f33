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
        if (layout.dataOffset > bytesPresent)
            return kErrFormat;
        if (layout.dataBytes > bytesPresent - layout.dataOffset)
            layout.dataBytes = bytesPresent - layout.dataOffset; // a cut file plays what is there
        layout.dataBytes -= layout.dataBytes % uint64_t(layout.BytesPerFrame());
        return kOK;
    }

    void ToNativePcm(unsigned char* bytes, size_t size, const PcmLayout& layout)
    {
        const int width = layout.bits / 8;
        if (width == 1 && layout.unsigned8)
        {
            for (size_t i = 0; i < size; ++i)
                bytes[i] = (unsigned char)(bytes[i] ^ 0x80);
        }
        if (width > 1 && layout.bigEndian)
        {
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

    float NativeSample(const unsigned char* p, size_t index, SoundFormat format)
    {
        switch (format)
        {
            case kFormatPCM8: return float(int8_t(p[index])) / 128.0f;
            case kFormatPCM16:
            {
                int16_t v;
                std::memcpy(&v, p + index * 2, 2);
                return float(v) / 32768.0f;
            }
            case kFormatPCM24:
            {
                const unsigned char* s = p + index * 3;
                int32_t v = int32_t(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24) >> 8;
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

    void NativePcmToFloat(const unsigned char* bytes, size_t samples, SoundFormat format, float* out)
    {
        if (format == kFormatPCMFloat)
        {
            std::memcpy(out, bytes, samples * 4);
            return;
        }
        for (size_t i = 0; i < samples; ++i)
            out[i] = NativeSample(bytes, i, format);
    }
}
