/*
 * Walks an MPEG audio file held in memory frame by frame, without decoding it, and reports the
 * frame count or the first fault with its position. ScanMpegFrames first narrows the range by
 * taking tags off both ends, then searches for a believable first frame, and from there expects
 * each frame to begin where the last one ended. Its helpers get a pointer and the number of bytes
 * left, and check that number before they read. All offsets are measured from the start of the
 * buffer.
 */
#include "Platform/AudioKit/MpegFrames.h"

#include <cstring>

namespace AudioKit
{
    namespace
    {
        struct FrameHeader
        {
            int version = 0; // 1 MPEG 1, 2 MPEG 2, 3 MPEG 2.5
            int layer = 0;   // 1 to 3
            int rate = 0;
            bool mono = false;
            // Size in bytes of the whole frame, with the 4 header bytes and any padding included.
            uint32_t length = 0; // 0 for free format
        };

        // The header's fields, false when any is a reserved value.
        bool ParseFrameHeader(const unsigned char* p, FrameHeader* header)
        {
            if (p[0] != 0xff || (p[1] & 0xe0) != 0xe0)
                return false;
            // Indexed by the two version bits; 0 marks the reserved value. The layer bits run
            // backwards, so 3 means layer 1, 1 means layer 3, and the reserved 0 comes out as 4.
            static const int kVersions[4] = { 3, 0, 2, 1 };
            const int version = kVersions[(p[1] >> 3) & 3];
            const int layer = 4 - ((p[1] >> 1) & 3);
            const int bitrateIndex = p[2] >> 4;
            const int rateIndex = (p[2] >> 2) & 3;
            if (version == 0 || layer == 4 || bitrateIndex == 15 || rateIndex == 3)
                return false;
            // Kilobits per second. Rows 0 to 2 are MPEG 1 layers 1 to 3, row 3 is layer 1 of the
            // later versions, and row 4 their layers 2 and 3. Column 0 is free format.
            static const int kBitrates[5][15] = {
                { 0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448 },
                { 0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384 },
                { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320 },
                { 0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256 },
                { 0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160 },
            };
            static const int kRates[3] = { 44100, 48000, 32000 };
            const int table = version == 1 ? layer - 1 : (layer == 1 ? 3 : 4);
            const uint32_t bitrate = uint32_t(kBitrates[table][bitrateIndex]) * 1000u;
            header->version = version;
            header->layer = layer;
            // Each later version halves the rates: 44100 becomes 22050 for MPEG 2 and 11025 for
            // MPEG 2.5.
            header->rate = kRates[rateIndex] >> (version - 1);
            header->mono = (p[3] >> 6) == 3;
            const uint32_t padding = (p[2] >> 1) & 1;
            const uint32_t rate = uint32_t(header->rate);
            if (bitrate == 0)
                header->length = 0;
            else if (layer == 1)
                header->length = (12 * bitrate / rate + padding) * 4;
            else if (layer == 3 && version != 1)
                header->length = 72 * bitrate / rate + padding;
            else
                header->length = 144 * bitrate / rate + padding;
            return true;
        }

        uint32_t BigEndian32(const unsigned char* p)
        {
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        }

        uint32_t LittleEndian32(const unsigned char* p)
        {
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }

        // An ID3v2 tag's whole length (header, body and footer), 0 when p holds no tag header.
        uint64_t Id3v2Length(const unsigned char* p, uint64_t rest)
        {
            // Size bytes carry 7 bits each, so a set top bit means this is no tag header.
            if (rest < 10 || memcmp(p, "ID3", 3) != 0 || (p[6] | p[7] | p[8] | p[9]) & 0x80)
                return 0;
            // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257, and 267 with the header. A real tag
            // is at least 10 long, which leaves 0 free to mean no tag and lets callers' loops move
            // forward.
            const uint64_t body = uint64_t(p[6]) << 21 | uint64_t(p[7]) << 14 | uint64_t(p[8]) << 7 | p[9];
            return 10 + body + ((p[5] & 0x10) != 0 ? 10 : 0);
        }

        // Trailing tags (ID3v1, APE, Lyrics3, an appended ID3v2) taken off the end, in any order;
        // false with the scan's fault when one claims more than the file holds.
        bool StripTrailingTags(const unsigned char* bytes, uint64_t start, uint64_t* end, MpegFramesScan* scan)
        {
            // Removing one tag can expose another, so every match starts the checks again at the
            // new end. The round limit bounds the work; whatever is left after it stays in the
            // range.
            for (int round = 0; round < 16; ++round)
            {
                const uint64_t rest = *end - start;
                const unsigned char* tail = bytes + *end;
                if (rest >= 128 && memcmp(tail - 128, "TAG", 3) == 0)
                {
                    *end -= 128;
                    continue;
                }
                if (rest >= 32 && memcmp(tail - 32, "APETAGEX", 8) == 0)
                {
                    // The stored size covers the items and the 32-byte footer but not the optional
                    // header, which bit 31 of the flags announces. A stored size of 200 with a
                    // header makes 232.
                    const uint64_t length = uint64_t(LittleEndian32(tail - 20)) + ((LittleEndian32(tail - 12) & 0x80000000u) != 0 ? 32 : 0);
                    if (length < 32 || length > rest)
                    {
                        scan->fault = kMpegFramesCutTag;
                        scan->at = *end - 32;
                        scan->needed = length;
                        return false;
                    }
                    *end -= length;
                    continue;
                }
                if (rest >= 15 && memcmp(tail - 9, "LYRICS200", 9) == 0)
                {
                    uint64_t length = 0;
                    for (int i = 0; i < 6; ++i)
                    {
                        const unsigned char digit = tail[-15 + i];
                        // Six ASCII digits precede the marker. All bits set stands for a non-digit
                        // and cannot clash with a real size, which is at most 999999.
                        length = digit >= '0' && digit <= '9' ? length * 10 + (digit - '0') : ~uint64_t(0);
                        if (length == ~uint64_t(0))
                            break;
                    }
                    // The stored size leaves out the digits and the marker, 15 bytes together:
                    // "000100" takes 115 bytes off the end.
                    if (length == ~uint64_t(0) || length + 15 > rest)
                    {
                        scan->fault = kMpegFramesCutTag;
                        scan->at = *end - 15;
                        scan->needed = length;
                        return false;
                    }
                    *end -= length + 15;
                    continue;
                }
                if (rest >= 20 && memcmp(tail - 10, "3DI", 3) == 0)
                {
                    const unsigned char* footer = tail - 10;
                    if (((footer[6] | footer[7] | footer[8] | footer[9]) & 0x80) == 0)
                    {
                        // An appended tag has both a 10-byte header and a 10-byte footer around
                        // its body, hence 20.
                        const uint64_t length = 20 + (uint64_t(footer[6]) << 21 | uint64_t(footer[7]) << 14 | uint64_t(footer[8]) << 7 | footer[9]);
                        if (length > rest)
                        {
                            scan->fault = kMpegFramesCutTag;
                            scan->at = *end - 10;
                            scan->needed = length;
                            return false;
                        }
                        *end -= length;
                        continue;
                    }
                }
                return true;
            }
            return true;
        }

        // A header at p whose frame is followed by another frame header of the same stream, by
        // the end or by a tag: where a stream may start.
        bool StartsStream(const unsigned char* p, uint64_t rest)
        {
            FrameHeader first, next;
            if (rest < 4 || !ParseFrameHeader(p, &first))
                return false;
            // No following header can be checked here. A free-format frame is accepted on its own
            // header, and a frame of known size must end exactly at the end: 417 bytes fit a rest
            // of 417 but not one of 400.
            if (first.length == 0 || first.length >= rest)
                return first.length == 0 || first.length == rest;
            const unsigned char* q = p + first.length;
            const uint64_t left = rest - first.length;
            if (left >= 3 && (memcmp(q, "ID3", 3) == 0 || memcmp(q, "TAG", 3) == 0))
                return true;
            // The sync bits can turn up by chance in other data, so a second matching header is
            // required. Bit rate is not compared, as it may change from frame to frame.
            return left >= 4 && ParseFrameHeader(q, &next) && next.version == first.version && next.layer == first.layer;
        }

        // The frame count of an encoder's tag frame (Xing, Info or VBRI) in the frame at p; false
        // when the frame is an audio frame.
        bool ReadTagFrame(const unsigned char* p, const FrameHeader& header, uint64_t* frames)
        {
            *frames = 0;
            // Requires the whole frame to be in the buffer: the reads below are bounded by
            // header.length alone, which ScanMpegFrames has already compared with the bytes left.
            if (header.layer == 3)
            {
                // The Xing or Info mark follows the side information, whose size depends on
                // version and channels. In an MPEG 1 stereo frame it sits at offset 4 + 32 = 36.
                const uint32_t sideInfo = header.version == 1 ? (header.mono ? 17 : 32) : (header.mono ? 9 : 17);
                const unsigned char* xing = p + 4 + sideInfo;
                if (4 + sideInfo + 8 <= header.length && (memcmp(xing, "Xing", 4) == 0 || memcmp(xing, "Info", 4) == 0))
                {
                    // Bit 0 of the flags says that a frame count follows. Without it the frame is
                    // still a tag frame, with a count of 0.
                    if ((BigEndian32(xing + 4) & 1) != 0 && 4 + sideInfo + 12 <= header.length)
                        *frames = BigEndian32(xing + 8);
                    return true;
                }
            }
            // VBRI sits at a fixed offset of 36, whatever the version or channel mode.
            const unsigned char* vbri = p + 4 + 32;
            if (4 + 32 + 18 <= header.length && memcmp(vbri, "VBRI", 4) == 0)
            {
                *frames = BigEndian32(vbri + 14);
                return true;
            }
            return false;
        }

        bool AllZero(const unsigned char* p, uint64_t count)
        {
            for (uint64_t i = 0; i < count; ++i)
                if (p[i] != 0)
                    return false;
            return true;
        }
    }

    MpegFramesScan ScanMpegFrames(const unsigned char* bytes, size_t size)
    {
        MpegFramesScan scan;
        uint64_t at = 0, end = size;
        // Leading ID3v2 tags.
        while (uint64_t length = Id3v2Length(bytes + at, end - at))
        {
            if (length > end - at)
            {
                scan.fault = kMpegFramesCutTag;
                scan.at = at;
                scan.needed = length;
                return scan;
            }
            at += length;
        }
        // Starting from the advanced position keeps a trailing tag from claiming bytes of the
        // leading ones.
        if (!StripTrailingTags(bytes, at, &end, &scan))
            return scan;
        // The decoder looks this far for its first frame; so does the scan.
        const uint64_t kResyncLimit = 2048;
        uint64_t first = at;
        // Offsets 0 to 2048 from the end of the leading tags are tried. Bytes skipped on the way
        // to the first frame are not reported as a fault.
        while (first < end && first - at <= kResyncLimit && !StartsStream(bytes + first, end - first))
            ++first;
        if (first >= end || first - at > kResyncLimit)
        {
            scan.fault = kMpegFramesNoFrame;
            scan.at = at;
            return scan;
        }
        at = first;
        bool firstFrame = true;
        while (at < end)
        {
            const unsigned char* p = bytes + at;
            const uint64_t rest = end - at;
            FrameHeader header;
            if (rest >= 4 && ParseFrameHeader(p, &header))
            {
                // The header gives no size for a free-format frame, so the next one cannot be
                // located. The scan stops with this single frame counted.
                if (header.length == 0)
                {
                    scan.freeFormat = true;
                    ++scan.frames;
                    return scan;
                }
                if (header.length > rest)
                {
                    scan.fault = kMpegFramesCutFrame;
                    scan.at = at;
                    scan.needed = header.length;
                    return scan;
                }
                uint64_t declared = 0;
                // Just the first frame can be an encoder's tag frame. It is left out of the count,
                // so that frames and declaredFrames both refer to audio.
                if (firstFrame && ReadTagFrame(p, header, &declared))
                    scan.declaredFrames = declared;
                else
                    ++scan.frames;
                firstFrame = false;
                at += header.length;
                continue;
            }
            // A tag may also stand between frames; it is stepped over without being counted.
            if (const uint64_t length = Id3v2Length(p, rest))
            {
                if (length > rest)
                {
                    scan.fault = kMpegFramesCutTag;
                    scan.at = at;
                    scan.needed = length;
                    return scan;
                }
                at += length;
                continue;
            }
            // Padding after the last frame.
            if (AllZero(p, rest))
                break;
            // The start of a header the file ends inside.
            if (rest < 4 && p[0] == 0xff)
            {
                scan.fault = kMpegFramesCutFrame;
                scan.at = at;
                scan.needed = 4;
                return scan;
            }
            // There is no second search once the stream has started: anything that is not a frame,
            // a tag or zeros up to the end stops the scan here.
            scan.fault = kMpegFramesStrayBytes;
            scan.at = at;
            return scan;
        }
        // Only a shortfall is a fault. A declared count of 0 never triggers it, and extra frames
        // beyond the declared count are accepted.
        if (scan.declaredFrames > scan.frames)
        {
            scan.fault = kMpegFramesFewerFrames;
            scan.at = end;
        }
        return scan;
    }
}
