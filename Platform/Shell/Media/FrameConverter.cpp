/*
 * Turns decoded pictures into tightly packed BGRA frames through libswscale and, where a movie
 * asks for it, rotates them upright. UprightRotation reads a display matrix into the angle that
 * SetRotation takes. Convert then writes straight into the caller's frame when there is no turn;
 * otherwise it converts into m_Coded and lets Turn place the pixels. Both ways go through
 * ConvertInto, which lays the tail pattern before scaling and checks it afterwards, so the buffer
 * has to be prepared anew for each picture.
 */
#include "Platform/Shell/Media/FrameConverter.h"
#include "Platform/Shell/Media/MovieDecoder.h"

extern "C" {
#include <libavutil/display.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform
{
namespace Media
{
    const char* const kFrameOverrunError = "the picture converter wrote past the end of its frame";

    namespace
    {
        // Changes from byte to byte, so that a run of one pixel's bytes cannot match it by chance.
        unsigned char PatternByte(size_t i)
        {
            // As 29 is odd, the values repeat only after 256 bytes, so the 64 checked bytes all
            // differ. Byte 0 is 0xA7 and byte 1 is 0xA7 ^ 0x1D = 0xBA.
            return (unsigned char)(0xA7u ^ (unsigned)(i * 29u));
        }

        // The generic path writes exactly the frame's pixels; the special one that accurate
        // rounding avoids stores 16 pixels at a time past the end and leaves a width's last
        // columns short of a multiple of 8 unwritten.
        const int kScalerFlags = SWS_POINT | SWS_ACCURATE_RND;

        // Square tiles keep both the rows read and the columns written in the cache.
        const int kTile = 32;

        // The 4-byte pixels of a width x height picture turned clockwise into dst.
        void Turn(const unsigned char* src, int width, int height, unsigned char* dst, int degrees)
        {
            // Offsets are computed in size_t, so that a large picture's byte count does not
            // overflow int.
            const size_t w = (size_t)width, h = (size_t)height;
            for (int ty = 0; ty < height; ty += kTile)
                for (int tx = 0; tx < width; tx += kTile)
                {
                    // Tiles at the right and bottom edges are cut to the picture: a width of 70
                    // gives columns 0-31, 32-63 and 64-69.
                    const int yEnd = std::min(height, ty + kTile), xEnd = std::min(width, tx + kTile);
                    for (int y = ty; y < yEnd; ++y)
                    {
                        const unsigned char* row = src + (size_t)y * w * 4;
                        for (int x = tx; x < xEnd; ++x)
                        {
                            // The pixel's index in dst, whose rows are h pixels long after a
                            // quarter turn. In a 3 x 2 picture turned by 90, the top right pixel
                            // (2, 0) goes to 2 * 2 + 1 = 5: the last row, right column of the 2 x
                            // 3 result.
                            size_t at;
                            if (degrees == 90)
                                at = (size_t)x * h + (h - 1 - (size_t)y);       // the top row becomes the right column
                            else if (degrees == 180)
                                at = (h - 1 - (size_t)y) * w + (w - 1 - (size_t)x);
                            else
                                at = (w - 1 - (size_t)x) * h + (size_t)y;       // the top row becomes the left column
                            std::memcpy(dst + at * 4, row + (size_t)x * 4, 4);
                        }
                    }
                }
        }
    }

    void PrepareFrameBuffer(std::vector<unsigned char>& pixels, size_t rowBytes)
    {
        // A reused vector keeps its old bytes and may have had its tail elsewhere, so the pattern
        // is written again on each call.
        pixels.resize(rowBytes + kFrameTailBytes);
        for (size_t i = 0; i < kFrameTailBytes; ++i)
            pixels[rowBytes + i] = PatternByte(i);
    }

    bool FrameCanaryIntact(const std::vector<unsigned char>& pixels, size_t rowBytes)
    {
        // Without this check a short buffer would be read past its end below.
        if (pixels.size() < rowBytes + kFrameTailBytes)
            return false;
        for (size_t i = kFrameSlackBytes; i < kFrameTailBytes; ++i)
            if (pixels[rowBytes + i] != PatternByte(i))
                return false;
        return true;
    }

    bool FrameCanaryIntact(const DecodedFrame& frame)
    {
        return FrameCanaryIntact(frame.pixels, (size_t)frame.bytesPerRow * (size_t)frame.height);
    }

    int UprightRotation(const uint8_t* displayMatrix, size_t size)
    {
        if (displayMatrix == nullptr || size < 9 * sizeof(int32_t))
            return 0;
        int32_t matrix[9];
        // The bytes may not be aligned for int32_t, so they are copied rather than cast.
        std::memcpy(matrix, displayMatrix, sizeof(matrix));
        // Counter-clockwise degrees, NaN for a singular matrix.
        const double counterClockwise = av_display_rotation_get(matrix);
        if (!std::isfinite(counterClockwise))
            return 0;
        // fmod keeps the sign of its first operand, hence the step up by 360. A matrix 90
        // counter-clockwise gives -90, then 270.
        double clockwise = std::fmod(-counterClockwise, 360.0);
        if (clockwise < 0.0)
            clockwise += 360.0;
        const long quarters = std::lround(clockwise / 90.0);
        // One degree of tolerance takes up rounding in the matrix: 89.5 counts as 90, while 100 is
        // 10 off and gives no turn.
        if (std::fabs(clockwise - quarters * 90.0) > 1.0)
            return 0;
        // 359.4 rounds to 4 quarters, which the remainder brings back to 0.
        return (int)(quarters % 4) * 90;
    }

    FrameConverter::FrameConverter() {}

    FrameConverter::~FrameConverter()
    {
        sws_freeContext(m_Scaler);
    }

    void FrameConverter::SetRotation(int clockwiseDegrees)
    {
        m_Rotation = clockwiseDegrees == 90 || clockwiseDegrees == 180 || clockwiseDegrees == 270 ? clockwiseDegrees : 0;
        // Swapping with an empty vector releases the memory, which clear() would keep.
        if (m_Rotation == 0)
            std::vector<unsigned char>().swap(m_Coded);
    }

    bool FrameConverter::ConvertInto(const AVFrame& picture, std::vector<unsigned char>& pixels, std::string& error)
    {
        const int width = picture.width, height = picture.height;
        const AVPixelFormat format = (AVPixelFormat)picture.format;
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
        if (width <= 0 || height <= 0 || descriptor == nullptr)
        {
            error = "a frame has no picture";
            return false;
        }
        // The call returns the same context while size and format stay the same, and otherwise
        // frees it and makes another. Its result must therefore replace m_Scaler even when it is
        // null.
        m_Scaler = sws_getCachedContext(m_Scaler, width, height, format, width, height, AV_PIX_FMT_BGRA, kScalerFlags, nullptr, nullptr, nullptr);
        if (m_Scaler == nullptr)
        {
            error = "its pixel format cannot be converted";
            return false;
        }
        const size_t rowBytes = (size_t)width * 4;
        const size_t bytes = rowBytes * (size_t)height;
        PrepareFrameBuffer(pixels, bytes);
        // A picture without alpha converts to opaque pixels: each row's last pixel starts
        // transparent, so that a column the converter leaves out shows.
        const bool opaque = (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) == 0;
        // This has to come after the buffer is sized and before the scaler runs, or the mark would
        // be missing or would overwrite a converted pixel.
        if (opaque)
            for (int y = 0; y < height; ++y)
                pixels[(size_t)y * rowBytes + rowBytes - 1] = 0;
        uint8_t* planes[4] = { pixels.data(), nullptr, nullptr, nullptr };
        int strides[4] = { (int)rowBytes, 0, 0, 0 };
        const int converted = sws_scale(m_Scaler, picture.data, picture.linesize, 0, height, planes, strides);
        // The overrun is tested first, so that it is reported even when the row count is wrong as
        // well.
        if (!FrameCanaryIntact(pixels, bytes))
        {
            error = kFrameOverrunError;
            return false;
        }
        if (converted != height)
        {
            error = "a frame could not be converted";
            return false;
        }
        // Pictures with alpha skip this test, since a transparent last pixel can be genuine there.
        if (opaque)
            for (int y = 0; y < height; ++y)
                if (pixels[(size_t)y * rowBytes + rowBytes - 1] != 0xFF)
                {
                    error = "the picture converter left a frame's last columns unwritten";
                    return false;
                }
        return true;
    }

    bool FrameConverter::Convert(const AVFrame& picture, DecodedFrame& out, std::string& error)
    {
        if (m_Rotation == 0)
        {
            // On failure out.pixels may already be changed, while the sizes keep their old values.
            if (!ConvertInto(picture, out.pixels, error))
                return false;
            out.width = picture.width;
            out.height = picture.height;
            out.bytesPerRow = picture.width * 4;
            return true;
        }
        if (!ConvertInto(picture, m_Coded, error))
            return false;
        // A quarter turn swaps the sides: 38 x 70 becomes 70 x 38 with 280 bytes a row.
        const bool quarter = m_Rotation != 180;
        out.width = quarter ? picture.height : picture.width;
        out.height = quarter ? picture.width : picture.height;
        out.bytesPerRow = out.width * 4;
        // Turn stays within the rows, but the tail is still laid so that FrameCanaryIntact holds
        // for turned frames too.
        PrepareFrameBuffer(out.pixels, (size_t)out.bytesPerRow * (size_t)out.height);
        Turn(m_Coded.data(), picture.width, picture.height, out.pixels.data(), m_Rotation);
        return true;
    }
}
}
