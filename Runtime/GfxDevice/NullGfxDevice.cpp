/*
 * Stands in for a display by remembering the last clear colour as bytes and filling every
 * read-back with it.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <cmath>

namespace
{
    uint8_t ToByte(float value)
    {
        // Written as a negation so that NaN also gives 0. In between, 0.5 becomes 127.5 and rounds
        // to 128.
        if (!(value > 0.0f))
            return 0;
        if (value >= 1.0f)
            return 255;
        return uint8_t(std::lround(value * 255.0f));
    }
}

NullGfxDevice::NullGfxDevice(int width, int height) : m_Width(width), m_Height(height)
{
}

void NullGfxDevice::SetSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void NullGfxDevice::Clear(const float color[4])
{
    for (int i = 0; i < 4; ++i)
        m_ClearColor[i] = ToByte(color[i]);
    ++m_FrameStats.clears;
}

bool NullGfxDevice::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    // The sums are 64-bit, so a large offset plus a size cannot overflow past the bounds test.
    if (m_ReadBackFails || rgba32 == nullptr || width < 0 || height < 0 || x < 0 || y < 0 ||
        int64_t(x) + width > m_Width || int64_t(y) + height > m_Height)
        return false;
    const size_t pixels = size_t(width) * size_t(height);
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 4; ++c)
            rgba32[i * 4 + c] = m_ClearColor[c];
    return true;
}
