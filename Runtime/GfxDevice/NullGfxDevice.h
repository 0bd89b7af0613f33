#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// A device without a display: always valid, presents within the frame, and reads back the
// colour it was last cleared to. Tests can make it lost or late-presenting.
class NullGfxDevice : public GfxDevice
{
public:
    NullGfxDevice(int width, int height);

    bool IsValidState() const override { return m_Valid; }
    bool PresentsWithinFrame() const override { return m_PresentsWithinFrame; }
    void Clear(const float color[4]) override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) override;
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }

    void SetValidState(bool valid) { m_Valid = valid; }
    void SetPresentsWithinFrame(bool within) { m_PresentsWithinFrame = within; }
    void SetSize(int width, int height);
    // The next read-backs fail (a device that cannot read its frame buffer).
    void SetReadBackFails(bool fails) { m_ReadBackFails = fails; }
    const uint8_t* GetClearColor() const { return m_ClearColor; }

private:
    int m_Width;
    int m_Height;
    bool m_Valid = true;
    bool m_PresentsWithinFrame = true;
    bool m_ReadBackFails = false;
    uint8_t m_ClearColor[4] = { 0, 0, 0, 255 };
};
