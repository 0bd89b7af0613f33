#pragma once

#include "Runtime/GfxDevice/GfxDevice.h"

// Wraps rendering outside the player's frame (a script rendering a camera into a texture): begins
// a frame when none is running and ends only the frame it began.
class GfxDeviceFrameScope
{
public:
    GfxDeviceFrameScope() : m_StartedFrame(false), m_Valid(true)
    {
        GfxDevice& device = GetGfxDevice();
        if (!device.IsInsideFrame())
        {
            device.BeginFrame();
            m_Valid = device.IsValidState();
            m_StartedFrame = true;
        }
    }
    ~GfxDeviceFrameScope()
    {
        if (m_StartedFrame)
            GetGfxDevice().EndFrame();
    }
    GfxDeviceFrameScope(const GfxDeviceFrameScope&) = delete;
    GfxDeviceFrameScope& operator=(const GfxDeviceFrameScope&) = delete;

    // False when the frame this scope began found the device lost.
    bool IsValid() const { return m_Valid; }

private:
    bool m_StartedFrame;
    bool m_Valid;
};
