/*
 * Finds the sound data in an AIFF or AIFF-C file and describes it as a PcmLayout. ReadAiffLayout
 * checks the form header, walks the chunks until SSND and takes the format from the COMM chunk,
 * which must come first. Header numbers are big-endian and go through B32, B16 and Extended. The
 * caller's layout is written only after ValidateLayout accepts the result.
 */
#include "Platform/AudioKit/AiffReader.h"

#include <cmath>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        uint32_t B32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }
        uint16_t B16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

        // The 80-bit extended sample rate.
        double Extended(const unsigned char* p)
        {
            // The top bit of the first byte is the sign; the other 15 bits hold the exponent with
            // a bias of 16383.
            const int exponent = ((p[0] & 0x7f) << 8 | p[1]) - 16383;
            uint64_t mantissa = 0;
            for (int i = 0; i < 8; ++i)
                mantissa = mantissa << 8 | p[2 + i];
            if (mantissa == 0 || exponent < -64 || exponent > 64)
                return 0.0;
            // The mantissa has its integer bit at bit 63, hence the 63. For 44100 Hz the exponent
            // is 15 and the mantissa 0xAC44 << 48, so scaling by 2^-48 gives 44100.
            const double value = std::ldexp(double(mantissa), exponent - 63);
            return (p[0] & 0x80) ? -value : value;
        }
    }

    bool LooksLikeAiff(const unsigned char* head, size_t size)
    {
        return size >= 12 && std::memcmp(head, "FORM", 4) == 0 &&
            (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0);
    }

    Result ReadAiffLayout(ByteSource& source, PcmLayout* layout)
    {
        unsigned char head[12];
        if (source.Seek(0) != kOK || ReadExact(source, head, 12) != kOK || !LooksLikeAiff(head, 12))
            return kErrFormat;
        const bool aifc = std::memcmp(head + 8, "AIFC", 4) == 0;
        PcmLayout found;
        found.type = kSoundTypeAIFF;
        found.bigEndian = true;
        bool haveCommon = false, isFloat = false;
        uint32_t frames = 0;
        for (;;)
        {
            unsigned char chunk[8];
            if (ReadExact(source, chunk, 8) != kOK)
                return kErrFormat;
            const uint32_t size = B32(chunk + 4);
            const uint64_t bodyStart = source.Tell();
            if (std::memcmp(chunk, "COMM", 4) == 0)
            {
                unsigned char comm[22] = {};
                // 18 bytes hold channels, frames, bits and the 10-byte rate; AIFF-C adds a 4-byte
                // compression type.
                const uint32_t need = aifc ? 22 : 18;
                if (size < need || ReadExact(source, comm, need) != kOK)
                    return kErrFormat;
                found.channels = B16(comm);
                frames = B32(comm + 2);
                found.bits = B16(comm + 6);
                const double rate = Extended(comm + 8);
                // A rate outside 1 to 1000000 is recorded as 0, which also keeps the conversion to
                // int in range.
                found.rate = rate >= 1.0 && rate <= 1000000.0 ? int(rate + 0.5) : 0;
                if (aifc)
                {
                    if (std::memcmp(comm + 18, "sowt", 4) == 0)
                        found.bigEndian = false;
                    else if (std::memcmp(comm + 18, "fl32", 4) == 0 || std::memcmp(comm + 18, "FL32", 4) == 0)
                        isFloat = true;
                    else if (std::memcmp(comm + 18, "NONE", 4) != 0)
                        return kErrFormat;
                }
                haveCommon = true;
            }
            else if (std::memcmp(chunk, "SSND", 4) == 0)
            {
                unsigned char ssnd[8];
                if (!haveCommon || size < 8 || ReadExact(source, ssnd, 8) != kOK)
                    return kErrFormat;
                const uint32_t offset = B32(ssnd);
                // size is at least 8 here, so the subtraction cannot wrap.
                if (offset > size - 8)
                    return kErrFormat;
                found.dataOffset = bodyStart + 8 + offset;
                found.dataBytes = size - 8 - offset;
                break;
            }
            // Chunks are padded to an even length: a size of 5 advances by 6. Counting from
            // bodyStart also skips any part of COMM that was not read.
            const uint64_t next = bodyStart + uint64_t(size) + (size & 1);
            if (next > source.Size() || source.Seek(next) != kOK)
                return kErrFormat;
        }
        // Sample sizes that are not whole bytes are stored in the next whole byte.
        found.bits = (found.bits + 7) / 8 * 8;
        // Float data of any size other than 32 bits gets kFormatNone here, and the decision is
        // left to ValidateLayout.
        if (isFloat)
            found.format = found.bits == 32 ? kFormatPCMFloat : kFormatNone;
        else
        {
            switch (found.bits)
            {
                case 8: found.format = kFormatPCM8; break;
                case 16: found.format = kFormatPCM16; break;
                case 24: found.format = kFormatPCM24; break;
                case 32: found.format = kFormatPCM32; break;
                default: return kErrFormat;
            }
        }
        const Result result = ValidateLayout(found, source.Size());
        if (result != kOK)
            return result;
        // Drops trailing bytes beyond the declared frames: 100 frames of 16-bit stereo keep 400 of
        // 402 bytes. A declared count larger than the data changes nothing.
        const uint64_t declared = uint64_t(frames) * uint64_t(found.BytesPerFrame());
        if (declared < found.dataBytes)
            found.dataBytes = declared;
        *layout = found;
        return source.Seek(found.dataOffset);
    }
}
