#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFrame;
struct SwsContext;

// Decoded pictures to upright 32-bit BGRA frames: rows of exactly width * 4 bytes, top first, every
// pixel written. The converter's vector stores may run past the last row, so a frame's buffer
// ends with room for them and then a pattern that is checked after every conversion (stores made
// inside the library are invisible to the sanitizers). A movie's display matrix turns the picture
// a quarter turn at a time.
namespace Platform
{
namespace Media
{
    struct DecodedFrame;

    // The bytes after a frame's last row: the converter's room, then the checked pattern.
    const size_t kFrameSlackBytes = 256;
    const size_t kFrameCanaryBytes = 64;
    const size_t kFrameTailBytes = kFrameSlackBytes + kFrameCanaryBytes;

    // The reason a conversion that reached the pattern fails with.
    extern const char* const kFrameOverrunError;

    // Sizes the buffer for `rowBytes` of rows and the tail, and lays the pattern into the tail.
    void PrepareFrameBuffer(std::vector<unsigned char>& pixels, size_t rowBytes);
    // Whether the pattern after the rows is whole.
    bool FrameCanaryIntact(const std::vector<unsigned char>& pixels, size_t rowBytes);
    bool FrameCanaryIntact(const DecodedFrame& frame);

    // The clockwise turn (0, 90, 180 or 270 degrees) that stands a stream's picture upright, from
    // its display matrix side data; 0 for a matrix too short, singular, or not a quarter turn.
    int UprightRotation(const uint8_t* displayMatrix, size_t size);

    class FrameConverter
    {
    public:
        FrameConverter();
        ~FrameConverter();
        FrameConverter(const FrameConverter&) = delete;
        FrameConverter& operator=(const FrameConverter&) = delete;

        // Degrees the decoded picture turns clockwise to stand upright (other values count as 0).
        void SetRotation(int clockwiseDegrees);
        int GetRotation() const { return m_Rotation; }

        // The upright frame of the picture into out's pixels and sizes; false with the reason.
        bool Convert(const AVFrame& picture, DecodedFrame& out, std::string& error);

    private:
        bool ConvertInto(const AVFrame& picture, std::vector<unsigned char>& pixels, std::string& error);

        SwsContext* m_Scaler = nullptr;
        int m_Rotation = 0;
        std::vector<unsigned char> m_Coded;  // the picture as decoded, before its turn
    };
}
}
