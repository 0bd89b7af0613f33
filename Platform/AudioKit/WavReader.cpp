/*
 * Recognises RIFF WAVE data and works out where its samples lie and how they are encoded.
 * ReadWavLayout walks the chunks from the start, takes the format from "fmt ", stops at "data" and
 * combines the two into a PcmLayout. The caller's layout is filled in after ValidateLayout has
 * accepted the result.
 */
#include "Platform/AudioKit/WavReader.h"

#include <cstring>

namespace AudioKit
{
    namespace
    {
        // Built byte by byte, so neither alignment nor host byte order matters.
        uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
        uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
        const uint16_t kWavePCM = 1, kWaveFloat = 3, kWaveExtensible = 0xfffe;
    }

    bool LooksLikeWav(const unsigned char* head, size_t size)
    {
        return size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
    }

    Result ReadWavLayout(ByteSource& source, PcmLayout* layout)
    {
        unsigned char head[12];
        if (source.Seek(0) != kOK || ReadExact(source, head, 12) != kOK || !LooksLikeWav(head, 12))
            return kErrFormat;
        PcmLayout found;
        found.type = kSoundTypeWAV;
        bool haveFormat = false;
        uint16_t tag = 0;
        for (;;)
        {
            unsigned char chunk[8];
            // Also ends the walk when the file runs out before a data chunk.
            if (ReadExact(source, chunk, 8) != kOK)
                return kErrFormat;
            const uint32_t size = U32(chunk + 4);
            const uint64_t bodyStart = source.Tell();
            if (std::memcmp(chunk, "fmt ", 4) == 0)
            {
                unsigned char fmt[40] = {};
                // At most 40 bytes are taken; a plain 16-byte chunk leaves the rest of fmt zero,
                // and the tail of a longer one is skipped by the seek below.
                if (size < 16 || ReadExact(source, fmt, size < sizeof(fmt) ? size : sizeof(fmt)) != kOK)
                    return kErrFormat;
                tag = U16(fmt);
                found.channels = U16(fmt + 2);
                found.rate = int(U32(fmt + 4) > 0x7fffffff ? 0 : U32(fmt + 4));
                found.bits = U16(fmt + 14);
                if (tag == kWaveExtensible)
                {
                    if (size < 40)
                        return kErrFormat;
                    tag = U16(fmt + 24); // the sub-format's first two bytes
                }
                haveFormat = true;
            }
            else if (std::memcmp(chunk, "data", 4) == 0)
            {
                // The walk stops at the data chunk, so a format that follows it would never be
                // seen.
                if (!haveFormat)
                    return kErrFormat;
                found.dataOffset = bodyStart;
                found.dataBytes = size;
                break;
            }
            // Chunks are padded to even sizes.
            const uint64_t next = bodyStart + uint64_t(size) + (size & 1);
            // The sum is 64-bit and cannot wrap. A 5-byte body at offset 100 puts the next chunk
            // at 106; seeking from bodyStart makes it irrelevant how much of the body was read.
            if (next > source.Size() || source.Seek(next) != kOK)
                return kErrFormat;
        }
        if (tag == kWavePCM)
        {
            switch (found.bits)
            {
                // 8-bit WAV samples are unsigned with silence at 128, unlike the wider formats.
                case 8: found.format = kFormatPCM8; found.unsigned8 = true; break;
                case 16: found.format = kFormatPCM16; break;
                case 24: found.format = kFormatPCM24; break;
                case 32: found.format = kFormatPCM32; break;
                default: return kErrFormat;
            }
        }
        else if (tag == kWaveFloat && found.bits == 32)
            found.format = kFormatPCMFloat;
        else
            return kErrFormat;
        const Result result = ValidateLayout(found, source.Size());
        if (result != kOK)
            return result;
        *layout = found;
        return source.Seek(found.dataOffset);
    }
}
