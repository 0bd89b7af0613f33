#pragma once

#include <cstdint>

// The graphics device as the player drives it. A device may present within the frame that
// rendered it or later; it may be lost (not in a valid state), in which case nothing renders.
class GfxDevice
{
public:
    typedef void (*PresentHook)(GfxDevice& device, void* userData);

    virtual ~GfxDevice() {}

    virtual bool IsValidState() const = 0;
    virtual bool PresentsWithinFrame() const = 0;
    // Returns true when the device could be restored.
    virtual bool HandleInvalidState() { return true; }

    virtual void BeginFrame() { m_InsideFrame = true; }
    virtual void EndFrame() { m_InsideFrame = false; }
    bool IsInsideFrame() const { return m_InsideFrame; }

    // Clears the colour buffer of the current frame.
    virtual void Clear(const float color[4]) = 0;
    // Hands the frame to the display: runs the present hook (the platform's present).
    virtual void PresentFrame();
    void SetPresentHook(PresentHook hook, void* userData);

    virtual void ResetFrameStats() { m_FrameStats = FrameStats(); }
    virtual void InvalidateState() {}
    virtual void FinishRendering() {}

    // Reads width x height RGBA32 pixels of the current frame buffer, rows from the bottom up.
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32) = 0;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;

    struct FrameStats
    {
        int clears = 0;
        int presents = 0;
    };
    const FrameStats& GetFrameStats() const { return m_FrameStats; }

protected:
    FrameStats m_FrameStats;

private:
    bool m_InsideFrame = false;
    PresentHook m_PresentHook = nullptr;
    void* m_PresentUserData = nullptr;
};

// The current device; null before the shell creates one. The device is owned by its creator.
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDevicePtr();
void SetGfxDevice(GfxDevice* device);
bool DeviceExists();
