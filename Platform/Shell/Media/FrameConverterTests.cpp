#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieDecoder.h"
#include "Platform/Shell/Media/MovieTestSupport.h"
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <memory>

using namespace Platform::Media;
using namespace MovieTesting;

namespace
{
    struct FrameDeleter
    {
        void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    };
    typedef std::unique_ptr<AVFrame, FrameDeleter> Picture;

    // Studio-range red: Y 81, Cb 90, Cr 240.
    const int kY = 81, kCb = 90, kCr = 240;

    void Put(AVFrame* picture, int plane, int x, int y, int value, int bytes)
    {
        uint8_t* at = picture->data[plane] + (size_t)y * picture->linesize[plane] + (size_t)x * bytes;
        if (bytes == 1)
            *at = (uint8_t)value;
        else
        {
            const uint16_t word = (uint16_t)value;
            memcpy(at, &word, 2);
        }
    }

    // A picture of the format, its luma from `luma` (x, y) and its chroma the red's.
    template <typename Luma>
    Picture MakePicture(AVPixelFormat format, int width, int height, Luma luma)
    {
        Picture picture(av_frame_alloc());
        picture->format = format;
        picture->width = width;
        picture->height = height;
        if (av_frame_get_buffer(picture.get(), 0) < 0)
            return Picture();
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
        const int bytes = d->comp[0].depth > 8 ? 2 : 1, shift = d->comp[0].depth - 8;
        const int cw = AV_CEIL_RSHIFT(width, d->log2_chroma_w), ch = AV_CEIL_RSHIFT(height, d->log2_chroma_h);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                Put(picture.get(), 0, x, y, luma(x, y) << shift, bytes);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
            {
                if (d->nb_components == 3 && d->comp[1].plane == d->comp[2].plane)
                {
                    // Cb and Cr interleaved in one plane.
                    Put(picture.get(), 1, 2 * x, y, kCb << shift, bytes);
                    Put(picture.get(), 1, 2 * x + 1, y, kCr << shift, bytes);
                }
                else
                {
                    Put(picture.get(), 1, x, y, kCb << shift, bytes);
                    Put(picture.get(), 2, x, y, kCr << shift, bytes);
                }
            }
        return picture;
    }

    Picture RedPicture(AVPixelFormat format, int width, int height)
    {
        return MakePicture(format, width, height, [](int, int) { return kY; });
    }

    BGRA PixelAt(const DecodedFrame& frame, int x, int y)
    {
        const unsigned char* p = frame.pixels.data() + (size_t)y * frame.bytesPerRow + (size_t)x * 4;
        return { p[0], p[1], p[2], p[3] };
    }
}

TEST(FrameConverter, EverySizeFillsEveryPixelAndNoByteAfterItsRoom)
{
    // Each width's residue of 16 (the converter's vector path stores 16 pixels at a time and leaves
    // out what is short of 8) at even and odd heights, and the sizes of the phone's movies.
    std::vector<std::pair<int, int>> sizes = { { 1, 1 }, { 2, 2 }, { 1, 2 }, { 3, 3 }, { 322, 182 }, { 360, 640 }, { 1080, 1920 }, { 640, 360 } };
    for (int width = 320; width < 336; ++width)
        for (int height : { 2, 3, 182, 183 })
            sizes.push_back({ width, height });
    const AVPixelFormat formats[] = { AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_NV12, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUV444P,
        AV_PIX_FMT_YUV420P10LE };
    const BGRA red = { 0, 0, 255, 255 };
    FrameConverter converter;
    for (AVPixelFormat format : formats)
        for (const std::pair<int, int>& size : sizes)
        {
            const int width = size.first, height = size.second;
            if (width * height > 700000 && format != AV_PIX_FMT_YUV420P)
                continue;
            SCOPED_TRACE(std::string(av_get_pix_fmt_name(format)) + " " + std::to_string(width) + " x " + std::to_string(height));
            const Picture picture = RedPicture(format, width, height);
            ASSERT_TRUE(picture);
            DecodedFrame frame;
            std::string error;
            ASSERT_TRUE(converter.Convert(*picture, frame, error)) << error;
            ASSERT_EQ(width, frame.width);
            ASSERT_EQ(height, frame.height);
            ASSERT_EQ(width * 4, frame.bytesPerRow);
            ASSERT_EQ((size_t)width * height * 4 + kFrameTailBytes, frame.pixels.size());
            EXPECT_TRUE(FrameCanaryIntact(frame));
            // Full-range red is a little darker than studio red; both are red.
            const int tolerance = format == AV_PIX_FMT_YUVJ420P ? 40 : 6;
            for (int y = 0; y < height; y += std::max(1, height / 7))
                for (int x : { 0, width / 2, width - 2, width - 1 })
                {
                    if (x < 0)
                        continue;
                    const BGRA p = PixelAt(frame, x, y);
                    ASSERT_TRUE(Near(p, red, tolerance)) << "(" << x << ", " << y << "): " << p.b << "," << p.g << "," << p.r << "," << p.a;
                }
            const BGRA last = PixelAt(frame, width - 1, height - 1);
            ASSERT_TRUE(Near(last, red, tolerance)) << "the last pixel: " << last.b << "," << last.g << "," << last.r << "," << last.a;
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

TEST(FrameConverter, EachQuarterTurnStandsThePictureUp)
{
    // Each pixel's grey differs from its neighbours': its place after the turn shows.
    const auto luma = [](int x, int y) { return 16 + (x * 7 + y * 13) % 219; };
    for (const std::pair<int, int>& size : { std::pair<int, int>(5, 3), std::pair<int, int>(37, 70), std::pair<int, int>(66, 33) })
    {
        const int w = size.first, h = size.second;
        Picture picture = MakePicture(AV_PIX_FMT_YUV444P, w, h, luma);
        ASSERT_TRUE(picture);
        FrameConverter plain;
        DecodedFrame coded;
        std::string error;
        ASSERT_TRUE(plain.Convert(*picture, coded, error)) << error;
        for (int degrees : { 90, 180, 270 })
        {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + " turned " + std::to_string(degrees));
            FrameConverter turning;
            turning.SetRotation(degrees);
            DecodedFrame upright;
            ASSERT_TRUE(turning.Convert(*picture, upright, error)) << error;
            const bool quarter = degrees != 180;
            ASSERT_EQ(quarter ? h : w, upright.width);
            ASSERT_EQ(quarter ? w : h, upright.height);
            ASSERT_EQ(upright.width * 4, upright.bytesPerRow);
            EXPECT_TRUE(FrameCanaryIntact(upright));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    // Clockwise: the coded top row becomes the right column at 90, the left at 270.
                    const int ux = degrees == 90 ? h - 1 - y : (degrees == 180 ? w - 1 - x : y);
                    const int uy = degrees == 90 ? x : (degrees == 180 ? h - 1 - y : w - 1 - x);
                    const BGRA want = PixelAt(coded, x, y), got = PixelAt(upright, ux, uy);
                    ASSERT_TRUE(Near(got, want, 0)) << "coded (" << x << ", " << y << ")";
                }
        }
    }
    FrameConverter odd;
    odd.SetRotation(45);
    EXPECT_EQ(0, odd.GetRotation());
}

TEST(FrameConverter, TheDisplayMatrixGivesAQuarterTurnOrNone)
{
    // The library makes a matrix from a clockwise angle (and reads one back counter-clockwise).
    struct Case { double clockwise; int turn; };
    const Case cases[] = { { 0, 0 }, { 90, 90 }, { -90, 270 }, { 180, 180 }, { -180, 180 }, { 270, 270 }, { 89.5, 90 }, { -0.6, 0 },
        { 359.4, 0 }, { 45, 0 }, { 100, 0 } };
    for (const Case& c : cases)
    {
        int32_t matrix[9];
        av_display_rotation_set(matrix, c.clockwise);
        EXPECT_EQ(c.turn, UprightRotation(reinterpret_cast<const uint8_t*>(matrix), sizeof(matrix))) << c.clockwise;
    }
    // A file chooses the matrix: one too short, or singular, turns nothing.
    int32_t matrix[9];
    av_display_rotation_set(matrix, 90);
    EXPECT_EQ(0, UprightRotation(reinterpret_cast<const uint8_t*>(matrix), sizeof(matrix) - 1));
    EXPECT_EQ(0, UprightRotation(nullptr, 0));
    const int32_t singular[9] = {};
    EXPECT_EQ(0, UprightRotation(reinterpret_cast<const uint8_t*>(singular), sizeof(singular)));
}
