#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Classes/Orientation.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/WindowRect.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    ScreenManagerIPhone* s_ScreenManager = nullptr;
}

ScreenManagerIPhone* GetScreenManagerPtr() { return s_ScreenManager; }

ScreenManagerIPhone& CreateScreenManager()
{
    if (s_ScreenManager == nullptr)
        s_ScreenManager = new ScreenManagerIPhone();
    return *s_ScreenManager;
}

void DestroyScreenManager()
{
    delete s_ScreenManager;
    s_ScreenManager = nullptr;
}

ScreenManagerIPhone::ScreenManagerIPhone() {}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    if ((width != m_NativeWidth || height != m_NativeHeight) && !m_NPOTRenderTargets)
    {
        PrintConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    int small = std::min(width, height);
    int large = std::max(width, height);
    if (m_Orientation == 3 || m_Orientation == 4)
    {
        m_Width = large;
        m_Height = small;
    }
    else if (m_Orientation == 1 || m_Orientation == 2)
    {
        m_Width = small;
        m_Height = large;
    }
    ShellWindowRect rect;
    rect.width = (float)m_Width;
    rect.height = (float)m_Height;
    SetShellWindowRect(rect);
    return true;
}

void ScreenManagerIPhone::GetCurrentResolution(int& width, int& height, int& refreshRate) const
{
    width = m_Width;
    height = m_Height;
    refreshRate = 60;
}

int ScreenManagerIPhone::GetScreenTimeout() const
{
    return GetScreenCanDarken() ? 15 : -1;
}

void ScreenManagerIPhone::SetScreenTimeout(int timeout)
{
    SetScreenCanDarken(timeout != -1);
}

float ScreenManagerIPhone::GetDPI() const
{
    return GetScreenDPI();
}

int ScreenManagerIPhone::RequestOrientation(int orientation)
{
    if (orientation == m_Orientation || (unsigned)orientation > 5u)
        return m_Orientation;
    m_Orientation = orientation;
    int width = m_RequestedWidth != -1 ? m_RequestedWidth : m_Width;
    int height = m_RequestedHeight != -1 ? m_RequestedHeight : m_Height;
    return SetResolutionImmediate(width, height, true, 60) ? 1 : 0;
}

void ScreenManagerIPhone::SetNativeScreenSize(int width, int height)
{
    m_NativeWidth = width;
    m_NativeHeight = height;
    m_Width = width;
    m_Height = height;
}

void ScreenManagerIPhone::RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    if (SetResolutionImmediate(width, height, fullscreen, preferredRefreshRate))
    {
        m_RequestedWidth = -1;
        m_RequestedHeight = -1;
    }
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if ((unsigned)orientation > 5u)
        return;
    m_Orientation = orientation;
    SetResolutionImmediate(m_Width, m_Height, true, 60);
}

void ScreenManagerIPhone::SetAutorotateOrientation(int maskBit, bool enabled)
{
    if (enabled)
        m_AutorotationMask |= (unsigned)maskBit;
    else
        m_AutorotationMask &= ~(unsigned)maskBit;
    // The next tick lets the interface turn within the new permissions.
    MarkAutorotationChanged();
}
