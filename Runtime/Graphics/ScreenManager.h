#pragma once

#include "Runtime/Utilities/dynamic_array.h"

struct Resolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

// The engine's view of the screen: its size, the resolution and fullscreen requests of scripts,
// the cursor state, the orientation with the orientations it may rotate to, and the sleep
// timeout. Requests are stored when made and applied by Update once per frame. The platform
// derives from it; the base answers as a platform without those features would.
class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager() {}

    virtual void Update();
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    virtual dynamic_array<Resolution> GetResolutions() const;
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool) {}
    virtual bool GetLockCursor() const { return false; }
    virtual void SetLockCursor(bool) {}
    virtual bool GetReservedFlag1() const { return true; }
    virtual void SetReservedFlag1(bool) {}
    virtual int GetScreenTimeout() const { return -1; }
    virtual void SetScreenTimeout(int) {}
    virtual bool GetReservedFlag2() const { return true; }
    virtual void SetReservedFlag2(bool) {}
    virtual bool GetCursorInsideWindow() const { return m_CursorInWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual int GetRequestedWidth() const { return m_ResolutionWidthRequest; }
    virtual int GetRequestedHeight() const { return m_ResolutionHeightRequest; }
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_IsFullscreen; }
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    virtual void SetScreenSize(int width, int height);

    void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    void RequestSetFullscreen(bool fullscreen) { m_FullscreenRequest = fullscreen ? 1 : 0; }
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

    // Bits: 1 portrait, 2 portrait upside down, 4 landscape left, 8 landscape right.
    int SetAutorotateOrientation(int bit, bool enabled);
    int GetAutorotationMask() const { return m_AutorotationMask; }
    bool GetAutorotate(int bit) const { return (m_AutorotationMask & bit) != 0; }

    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

protected:
    // Tells the platform the autorotation settings are about to change.
    virtual void AutorotationSettingsChanged() {}

    int m_ResolutionWidthRequest = -1;
    int m_ResolutionHeightRequest = -1;
    int m_FullscreenRequest = -1;
    int m_RefreshRateRequest = -1;
    bool m_ResolutionFullscreenRequest = false;
    bool m_AllowCursorLock = true;
    bool m_CursorInWindow = false;
    bool m_IsFullscreen = false;
    int m_Width = 0;
    int m_Height = 0;
    int m_AutorotationMask = 0;
    int m_ScreenOrientation = 1;
    int m_RequestedOrientation = 0;
};

// The one screen manager. Before the platform installs its own, GetScreenManager answers with a
// base instance so early callers never find none; the pointer is null until then.
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
// The creator keeps ownership: it deletes the manager and clears the slot.
void SetScreenManager(ScreenManager* manager);
