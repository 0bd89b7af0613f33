/*
 * Builds byte strings around one freshly encoded MPEG stream and checks what ScanMpegFrames
 * reports for them. The helpers glue tags on, cut the end off and work out where frames begin, so
 * expected fault positions are computed from the stream. The uncut stream is scanned first,
 * because its frame count is the reference for the shortened copies. A table then pairs altered
 * copies with the fault and, where it is fixed, the offset expected.
 */
#include <gtest/gtest.h>

#include <string>
#include "Platform/AudioEncoding/AudioEncoding.h"
#include "Platform/AudioKit/MpegFrames.h"

using namespace AudioKit;
using AudioEncoding::Bytes;

namespace
{
    const char* FaultName(MpegFramesFault fault)
    {
        switch (fault)
        {
        case kMpegFramesWhole: return "whole";
        case kMpegFramesNoFrame: return "no frame";
        case kMpegFramesCutFrame: return "cut frame";
        case kMpegFramesCutTag: return "cut tag";
        case kMpegFramesFewerFrames: return "fewer frames";
        case kMpegFramesStrayBytes: return "stray bytes";
        }
        // Reached only by a value outside the enumerators, so a failed comparison still prints
        // something.
        return "?";
    }

    Bytes Joined(const std::string& head, const Bytes& body, const std::string& tail)
    {
        Bytes out(head.begin(), head.end());
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    Bytes Cut(const Bytes& bytes, size_t size)
    {
        // The size must not exceed that of the input, or the end iterator passes the end of the
        // vector.
        return Bytes(bytes.begin(), bytes.begin() + long(size));
    }

    // Frame lengths at 192 kbit/s: 626 or 627 bytes at 44.1 kHz.
    size_t FrameLength(const Bytes& mp3, size_t at)
    {
        const int rates[3] = { 44100, 48000, 32000 };
        // The third header byte holds the rate index in bits 2 and 3 and the padding flag in bit
        // 1. At 44100 Hz, 27648000 / 44100 gives 626 after truncation, and a padded frame has 627.
        return 144 * 192000 / size_t(rates[(mp3[at + 2] >> 2) & 3]) + ((mp3[at + 2] >> 1) & 1);
    }

    std::string Id3v2(uint32_t body)
    {
        // The length is passed because the literal contains zero bytes.
        std::string tag("ID3\x03\x00\x00", 6);
        // The size goes in as four 7-bit groups, highest first: 300 becomes 0, 0, 2, 44. It leaves
        // out the ten header bytes.
        for (int shift = 21; shift >= 0; shift -= 7)
            tag += char((body >> shift) & 0x7f);
        return tag + std::string(body, '\0');
    }
}

// The encoder's own files are whole with their tags around them; every way of losing the end,
// and bytes that are no frame, are found and placed.
TEST(MpegFrames, WholeFilesPassAndCutOnesAreFoundWhereTheyEnd)
{
    const Bytes mp3 = AudioEncoding::EncodeMpeg(AudioEncoding::Sine(44100 / 2, 440.0, 44100.0), 1, 44100);
    // Leaves room for the cuts below, which reach about three frames (some 1900 bytes) into the
    // stream and need more frames after them.
    ASSERT_GT(mp3.size(), 4000u);
    const MpegFramesScan whole = ScanMpegFrames(mp3.data(), mp3.size());
    ASSERT_STREQ("whole", FaultName(whole.fault));
    EXPECT_GT(whole.frames, 10u);
    EXPECT_EQ(whole.declaredFrames, whole.frames) << "the encoder's tag frame counts the audio frames";

    // Frame boundaries: after the tag frame, then after the first audio frame.
    const size_t second = FrameLength(mp3, 0);
    const size_t third = second + FrameLength(mp3, second);
    Bytes stray = mp3;
    stray.insert(stray.begin() + long(third), { 1, 2, 3, 4, 5 });
    // An ID3v1 tag is 128 bytes, the three letters included.
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    const std::string ape = std::string("APETAGEX\xD0\x07\x00\x00\x20\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 32);
    struct Case
    {
        const char* name;
        Bytes bytes;
        MpegFramesFault fault;
        uint64_t at;
    };
    // An offset of 0 means the position is not checked. Behind Id3v2(20) offsets move by 30: ten
    // header bytes and twenty of body.
    const Case cases[] = {
        { "ID3v2 before, ID3v1 after", Joined(Id3v2(300), mp3, id3v1), kMpegFramesWhole, 0 },
        { "an APE tag after", Joined("", mp3, ape), kMpegFramesWhole, 0 },
        { "zeros after the last frame", Joined("", mp3, std::string(300, '\0')), kMpegFramesWhole, 0 },
        { "cut to 90%", Cut(mp3, mp3.size() * 9 / 10), kMpegFramesCutFrame, 0 },
        { "cut inside a frame, behind an ID3v2 tag", Joined(Id3v2(20), Cut(mp3, third + 300), ""), kMpegFramesCutFrame, 30 + third },
        { "cut two bytes short", Cut(mp3, mp3.size() - 2), kMpegFramesCutFrame, 0 },
        { "cut after its second audio frame", Cut(mp3, third + FrameLength(mp3, third)), kMpegFramesFewerFrames, 0 },
        { "cut inside the next frame's header", Cut(mp3, third + 2), kMpegFramesCutFrame, third },
        { "an ID3v2 tag longer than the file", Cut(Joined(Id3v2(5000), mp3, ""), 3000), kMpegFramesCutTag, 0 },
        { "bytes between two frames", stray, kMpegFramesStrayBytes, third },
        { "no frame at all", Bytes(3000, 0x41), kMpegFramesNoFrame, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MpegFramesScan scan = ScanMpegFrames(c.bytes.data(), c.bytes.size());
        // Names are compared so that a failure prints words instead of enum numbers.
        EXPECT_STREQ(FaultName(c.fault), FaultName(scan.fault));
        if (c.at != 0)
        {
            EXPECT_EQ(c.at, scan.at);
        }
        if (c.fault == kMpegFramesCutFrame || c.fault == kMpegFramesCutTag)
        {
            EXPECT_GT(scan.at + scan.needed, c.bytes.size()) << "what was found needs bytes past the end";
        }
        if (c.fault == kMpegFramesFewerFrames)
        {
            // The cut falls exactly on a frame boundary, so no frame is broken and only the
            // declared count gives the loss away.
            EXPECT_EQ(2u, scan.frames);
            EXPECT_EQ(whole.frames, scan.declaredFrames);
        }
    }
}
