/*
 * Answers for the screen with plain stored values and passes each request on through the virtual
 * SetResolutionImmediate, which does nothing here. A request field other than -1 marks work
 * waiting for Update. Update serves a resolution request before a fullscreen one, so the second is
 * judged by the state the first left behind.
 */
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
    ScreenManager* s_ScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    // Values stored on the fallback stay there and do not move to a manager installed later.
    static ScreenManager s_Fallback;
    return s_ScreenManager != nullptr ? *s_ScreenManager : s_Fallback;
}

ScreenManager* GetScreenManagerPtr() { return s_ScreenManager; }
void SetScreenManager(ScreenManager* manager) { s_ScreenManager = manager; }

ScreenManager::ScreenManager() {}

void ScreenManager::Update()
{
    if (m_ResolutionWidthRequest != -1 && m_ResolutionHeightRequest != -1)
    {
        const int width = m_ResolutionWidthRequest;
        const int height = m_ResolutionHeightRequest;
        // Both fields are cleared before the call, so a new request made from inside it is kept
        // for the next Update. The result is ignored, so a failed change is not retried.
        m_ResolutionWidthRequest = -1;
        m_ResolutionHeightRequest = -1;
        SetResolutionImmediate(width, height, m_ResolutionFullscreenRequest, m_RefreshRateRequest);
    }
    if (m_FullscreenRequest != -1)
    {
        bool fullscreen = m_FullscreenRequest != 0 && !GetGraphicsCaps().forbidFullscreen;
        m_FullscreenRequest = -1;
        if (fullscreen != IsFullscreen())
            SetResolutionImmediate(GetWidth(), GetHeight(), fullscreen, 0);
    }
}

bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

dynamic_array<Resolution> ScreenManager::GetResolutions() const { return dynamic_array<Resolution>(); }

Resolution ScreenManager::GetCurrentResolution() const
{
    Resolution resolution;
    resolution.width = GetWidth();
    resolution.height = GetHeight();
    return resolution;
}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInWindow = inside;
    // Setting the shown state to itself lets an override reapply it for the new m_CursorInWindow.
    SetShowCursor(GetShowCursor());
}

void ScreenManager::SetScreenSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_ResolutionWidthRequest = width;
    m_ResolutionHeightRequest = height;
    m_ResolutionFullscreenRequest = fullscreen;
    m_RefreshRateRequest = refreshRate;
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(false);
}

int ScreenManager::SetAutorotateOrientation(int bit, bool enabled)
{
    // An override that reads the mask here still gets the old one.
    AutorotationSettingsChanged();
    if (enabled)
        m_AutorotationMask |= bit;
    else
        m_AutorotationMask &= ~bit;
    return m_AutorotationMask;
}
