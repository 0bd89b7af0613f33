#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

using namespace Platform::Media;
using namespace MovieTesting;

// The converter as the decoder runs it, on movies made here with ffmpeg: only the media library
// itself sees FFmpeg's headers, so its pictures come from real files.

namespace
{
    BGRA PixelAt(const DecodedFrame& frame, int x, int y)
    {
        const unsigned char* p = frame.pixels.data() + (size_t)y * frame.bytesPerRow + (size_t)x * 4;
        return { p[0], p[1], p[2], p[3] };
    }

    std::string Describe(const BGRA& p)
    {
        return std::to_string(p.b) + "," + std::to_string(p.g) + "," + std::to_string(p.r) + "," + std::to_string(p.a);
    }

    // The movie's frames, decoded and converted; empty with a failure when it did not open.
    std::vector<DecodedFrame> Frames(const std::string& path, MovieInfo* info = nullptr)
    {
        const std::shared_ptr<MovieSource> source = MovieSource::ForPath(path, path);
        if (info != nullptr)
        {
            MovieInput input;
            std::string error;
            EXPECT_TRUE(input.Open(*source, MovieLimits(), error)) << error;
            *info = input.GetInfo();
        }
        MovieDecoder decoder;
        MovieDecoder::Settings settings;
        decoder.Start(source, settings);
        std::vector<DecodedFrame> frames;
        DecodedFrame frame;
        while (decoder.NextFrame(frame, 10.0) == MovieDecoder::kGotFrame)
            frames.push_back(std::move(frame));
        EXPECT_FALSE(decoder.HasFailed()) << decoder.GetError();
        return frames;
    }

    // A display matrix of a clockwise angle, as a container stores it: 16.16 fixed point, the last
    // entry 2.30.
    std::vector<uint8_t> DisplayMatrix(double clockwiseDegrees)
    {
        const double radians = -clockwiseDegrees * M_PI / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        const int32_t matrix[9] = { (int32_t)std::lround(c * 65536.0), (int32_t)std::lround(-s * 65536.0), 0,
            (int32_t)std::lround(s * 65536.0), (int32_t)std::lround(c * 65536.0), 0, 0, 0, 1 << 30 };
        std::vector<uint8_t> bytes(sizeof(matrix));
        std::memcpy(bytes.data(), matrix, sizeof(matrix));
        return bytes;
    }
}

TEST(FrameConverter, EverySizeAndFormatFillsEveryPixelAndNothingPastItsRoom)
{
    struct Case { int width, height; bool vp9; const char* format; };
    // Each width's residue of 16 (the converter's vector path stores 16 pixels at a time and leaves
    // out what a width is short of a multiple of 8, at even heights) at an even height and an odd
    // one; the smallest movies, the phone's portrait ones, and the other pixel formats decoders give.
    std::vector<Case> cases = { { 1, 1, true, "yuv420p" }, { 2, 2, false, "yuv420p" }, { 1, 2, true, "yuv420p" }, { 3, 3, true, "yuv420p" },
        { 360, 640, false, "yuv420p" }, { 1080, 1920, false, "yuv420p" }, { 322, 182, false, "yuv422p" }, { 322, 182, false, "yuv444p" },
        { 328, 182, false, "yuv420p10le" }, { 330, 182, false, "yuvj420p" }, { 323, 181, true, "yuv444p" } };
    for (int width = 320; width < 336; ++width)
        for (int height : { 2, 3 })
            cases.push_back({ width, height, true, "yuv420p" });
    const BGRA red = { 0, 0, 255, 255 };
    for (const Case& c : cases)
    {
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height) + "-" + c.format + (c.vp9 ? ".webm" : ".mp4");
        SCOPED_TRACE(name);
        const std::string path = ::testing::TempDir() + "converter-" + name;
        ASSERT_TRUE(MakeColourMovie(path, c.width, c.height, "0xFF0000", 0.1, c.vp9, c.format));
        const std::vector<DecodedFrame> frames = Frames(path);
        ASSERT_FALSE(frames.empty());
        for (const DecodedFrame& frame : frames)
        {
            ASSERT_EQ(c.width, frame.width);
            ASSERT_EQ(c.height, frame.height);
            ASSERT_EQ(c.width * 4, frame.bytesPerRow);
            ASSERT_EQ((size_t)c.width * c.height * 4 + kFrameTailBytes, frame.pixels.size());
            EXPECT_TRUE(FrameCanaryIntact(frame));
            for (int y = 0; y < c.height; y += std::max(1, c.height / 7))
                for (int x : { 0, c.width / 2, c.width - 2, c.width - 1 })
                    if (x >= 0)
                        ASSERT_TRUE(Near(PixelAt(frame, x, y), red, 8)) << "(" << x << ", " << y << "): " << Describe(PixelAt(frame, x, y));
            const BGRA last = PixelAt(frame, c.width - 1, c.height - 1);
            ASSERT_TRUE(Near(last, red, 8)) << "the last pixel: " << Describe(last);
        }
    }
}

TEST(FrameConverter, TheCanaryTellsAStorePastTheRoom)
{
    std::vector<unsigned char> pixels;
    PrepareFrameBuffer(pixels, 400);
    ASSERT_EQ(400 + kFrameTailBytes, pixels.size());
    EXPECT_TRUE(FrameCanaryIntact(pixels, 400));
    // The room takes the converter's stores past the rows.
    for (size_t i = 400; i < 400 + kFrameSlackBytes; ++i)
        pixels[i] = 0;
    EXPECT_TRUE(FrameCanaryIntact(pixels, 400));
    for (size_t at : { kFrameSlackBytes, kFrameTailBytes - 1 })
    {
        std::vector<unsigned char> hit = pixels;
        hit[400 + at] ^= 0x01;
        EXPECT_FALSE(FrameCanaryIntact(hit, 400)) << at;
    }
    // A buffer without the tail has no canary to trust.
    pixels.resize(400 + kFrameSlackBytes);
    EXPECT_FALSE(FrameCanaryIntact(pixels, 400));
}

TEST(FrameConverter, EachQuarterTurnMovesEveryPixelToItsPlace)
{
    // One picture of many colours in three files that differ only in their display matrix: each
    // turned frame holds the plain one's pixels, every one where the turn puts it.
    for (const std::pair<int, int>& size : { std::pair<int, int>(38, 70), std::pair<int, int>(66, 34) })
    {
        const int w = size.first, h = size.second;
        const std::string stem = ::testing::TempDir() + "converter-turn-" + std::to_string(w) + "x" + std::to_string(h);
        ASSERT_TRUE(RunFFmpeg("-f lavfi -i testsrc2=s=" + std::to_string(w) + "x" + std::to_string(h) +
                ":r=30:d=0.1 -pix_fmt yuv444p -c:v libx264 -preset veryfast -crf 18", stem + ".mp4"));
        const std::vector<DecodedFrame> plain = Frames(stem + ".mp4");
        ASSERT_FALSE(plain.empty());
        // ffmpeg 5.1's "rotate" tag of 90 stores a matrix that turns the picture counter-clockwise.
        struct Turn { int tag, rotation; };
        for (const Turn& turn : { Turn { 90, 270 }, Turn { 180, 180 }, Turn { 270, 90 } })
        {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " turned " + std::to_string(turn.rotation));
            const std::string path = stem + "-" + std::to_string(turn.tag) + ".mp4";
            ASSERT_TRUE(RunFFmpeg("-i '" + stem + ".mp4' -c copy -metadata:s:v:0 rotate=" + std::to_string(turn.tag), path));
            MovieInfo info;
            const std::vector<DecodedFrame> upright = Frames(path, &info);
            EXPECT_EQ(turn.rotation, info.rotation);
            ASSERT_EQ(plain.size(), upright.size());
            const bool quarter = turn.rotation != 180;
            EXPECT_EQ(quarter ? h : w, info.width);
            EXPECT_EQ(quarter ? w : h, info.height);
            const DecodedFrame& coded = plain.front();
            const DecodedFrame& turned = upright.front();
            ASSERT_EQ(quarter ? h : w, turned.width);
            ASSERT_EQ(quarter ? w : h, turned.height);
            ASSERT_EQ(turned.width * 4, turned.bytesPerRow);
            EXPECT_TRUE(FrameCanaryIntact(turned));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    // Clockwise: the decoded top row becomes the right column at 90, the left at 270.
                    const int ux = turn.rotation == 90 ? h - 1 - y : (turn.rotation == 180 ? w - 1 - x : y);
                    const int uy = turn.rotation == 90 ? x : (turn.rotation == 180 ? h - 1 - y : w - 1 - x);
                    ASSERT_TRUE(Near(PixelAt(turned, ux, uy), PixelAt(coded, x, y), 0)) << "decoded (" << x << ", " << y << ")";
                }
        }
    }
    FrameConverter odd;
    odd.SetRotation(45);
    EXPECT_EQ(0, odd.GetRotation());
}

TEST(FrameConverter, TheDisplayMatrixGivesAQuarterTurnOrNone)
{
    struct Case { double clockwise; int turn; };
    const Case cases[] = { { 0, 0 }, { 90, 90 }, { -90, 270 }, { 180, 180 }, { -180, 180 }, { 270, 270 }, { 89.5, 90 }, { -0.6, 0 },
        { 359.4, 0 }, { 45, 0 }, { 100, 0 } };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> matrix = DisplayMatrix(c.clockwise);
        EXPECT_EQ(c.turn, UprightRotation(matrix.data(), matrix.size())) << c.clockwise;
    }
    // A file chooses the matrix: one too short, or singular, turns nothing.
    const std::vector<uint8_t> matrix = DisplayMatrix(90);
    EXPECT_EQ(0, UprightRotation(matrix.data(), matrix.size() - 1));
    EXPECT_EQ(0, UprightRotation(nullptr, 0));
    const std::vector<uint8_t> singular(36, 0);
    EXPECT_EQ(0, UprightRotation(singular.data(), singular.size()));
}
