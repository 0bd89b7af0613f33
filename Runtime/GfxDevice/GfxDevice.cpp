#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
    GfxDevice* s_Device = nullptr;
}

void GfxDevice::PresentFrame()
{
    ++m_FrameStats.presents;
    if (m_PresentHook != nullptr)
        m_PresentHook(*this, m_PresentUserData);
}

void GfxDevice::SetPresentHook(PresentHook hook, void* userData)
{
    m_PresentHook = hook;
    m_PresentUserData = userData;
}

GfxDevice& GetGfxDevice()
{
    return *s_Device;
}

GfxDevice* GetGfxDevicePtr()
{
    return s_Device;
}

void SetGfxDevice(GfxDevice* device)
{
    s_Device = device;
}

bool DeviceExists()
{
    return s_Device != nullptr;
}
