/*
 * Keeps the device's current size in step with its orientation and tells the shell's window
 * rectangle about each accepted size. Orientation changes and resolution requests both end in
 * SetResolutionImmediate, which reads the stored orientation to decide which side is the width.
 * Sleep and density settings pass straight through to the shell's device state. One instance, made
 * on demand, also serves as the engine's global manager.
 */
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Classes/Orientation.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/WindowRect.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>

namespace
{
    // Owns the instance made by CreateScreenManager; instances made elsewhere, as on a test's
    // stack, don't appear here.
    ScreenManagerIPhone* s_ScreenManager = nullptr;
}

ScreenManagerIPhone* GetScreenManagerIPhonePtr() { return s_ScreenManager; }

ScreenManagerIPhone& CreateScreenManager()
{
    // A second call returns the same object and does not install it again.
    if (s_ScreenManager == nullptr)
    {
        s_ScreenManager = new ScreenManagerIPhone();
        SetScreenManager(s_ScreenManager);
    }
    return *s_ScreenManager;
}

void DestroyScreenManager()
{
    // The engine's pointer is cleared before the delete so that it can't dangle, and only if it
    // still refers to this instance; a manager installed by someone else stays.
    if (GetScreenManagerPtr() == s_ScreenManager)
        SetScreenManager(nullptr);
    delete s_ScreenManager;
    s_ScreenManager = nullptr;
}

ScreenManagerIPhone::ScreenManagerIPhone() {}

bool ScreenManagerIPhone::SetResolutionImmediate(int width, int height, bool, int)
{
    // The sides are compared in the order given: with a native size of 320x480, a request for
    // 480x320 counts as different.
    if ((width != m_NativeWidth || height != m_NativeHeight) && !m_NPOTRenderTargets)
    {
        PrintConsole("NPOT RTs are not supported: ignoring SetResolution\n");
        return false;
    }
    int small = std::min(width, height);
    int large = std::max(width, height);
    // The sorted sides are assigned by orientation: 320x480 becomes 480x320 under 3 or 4 and stays
    // 320x480 under 1 or 2. For 0 and 5 neither branch runs, so the current size remains.
    if (m_ScreenOrientation == 3 || m_ScreenOrientation == 4)
    {
        m_Width = large;
        m_Height = small;
    }
    else if (m_ScreenOrientation == 1 || m_ScreenOrientation == 2)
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

Resolution ScreenManagerIPhone::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = m_Width;
    resolution.height = m_Height;
    resolution.refreshRate = 60;
    return resolution;
}

int ScreenManagerIPhone::GetScreenTimeout() const
{
    // Only a yes or no is stored, so a timeout of 30 reads back as 15.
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
    // The cast turns negative numbers into huge ones, so a single comparison rejects both -1 and
    // 6.
    if (orientation == m_ScreenOrientation || (unsigned)orientation > 5u)
        return m_ScreenOrientation;
    // Has to be stored before the resize, which picks width and height by it.
    m_ScreenOrientation = orientation;
    // -1 marks a side without a pending request; each side falls back to the current size
    // separately.
    int width = m_ResolutionWidthRequest != -1 ? m_ResolutionWidthRequest : m_Width;
    int height = m_ResolutionHeightRequest != -1 ? m_ResolutionHeightRequest : m_Height;
    return SetResolutionImmediate(width, height, true, 60) ? 1 : 0;
}

void ScreenManagerIPhone::SetNativeScreenSize(int width, int height)
{
    // Sets the current size as well, without regard to orientation and without moving the window
    // rectangle.
    m_NativeWidth = width;
    m_NativeHeight = height;
    m_Width = width;
    m_Height = height;
}

void ScreenManagerIPhone::SetScreenOrientation(int orientation)
{
    if ((unsigned)orientation > 5u)
        return;
    // Unlike RequestOrientation, this re-applies the size even for an unchanged orientation and
    // leaves pending requests out.
    m_ScreenOrientation = orientation;
    SetResolutionImmediate(m_Width, m_Height, true, 60);
}

void ScreenManagerIPhone::AutorotationSettingsChanged()
{
    // The next tick lets the interface turn within the new permissions.
    MarkAutorotationChanged();
}
