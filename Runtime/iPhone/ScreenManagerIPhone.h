#pragma once

// The device's screen manager: screen size, resolution requests, orientation and the sleep
// setting. It holds the fields of the engine's screen manager it needs until that exists.
class ScreenManagerIPhone
{
public:
    ScreenManagerIPhone();
    virtual ~ScreenManagerIPhone() {}

    // Applies a resolution: false (with a message) when the size differs from the native one and
    // render targets must be powers of two.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int preferredRefreshRate);
    virtual void GetCurrentResolution(int& width, int& height, int& refreshRate) const;
    virtual int GetScreenTimeout() const;
    virtual void SetScreenTimeout(int timeout);
    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    virtual float GetDPI() const;
    // Stores an orientation 0..5 and re-applies the resolution; other values change nothing.
    virtual int RequestOrientation(int orientation);

    void SetNativeScreenSize(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }

    // A pending request is applied at once.
    void RequestResolution(int width, int height, bool fullscreen, int preferredRefreshRate);
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }

    int GetScreenOrientation() const { return m_Orientation; }
    // Tells the manager the orientation now in effect (0..5) and re-requests the current resolution.
    void SetScreenOrientation(int orientation);

    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    void SetRequestedOrientation(int orientation) { m_RequestedOrientation = orientation; }

    // Bit (1 << (orientation - 1)) of the orientations auto-rotation may choose.
    void SetAutorotateOrientation(int maskBit, bool enabled);
    unsigned GetAutorotationMask() const { return m_AutorotationMask; }

    // Whether render targets may have sizes that are not powers of two (a graphics capability).
    void SetNPOTRenderTargetsSupported(bool supported) { m_NPOTRenderTargets = supported; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_RequestedWidth = -1;
    int m_RequestedHeight = -1;
    int m_Orientation = 1;
    int m_RequestedOrientation = 0;
    unsigned m_AutorotationMask = 0;
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    bool m_NPOTRenderTargets = true;
};

// The global screen manager; null until created at engine start.
ScreenManagerIPhone* GetScreenManagerPtr();
ScreenManagerIPhone& CreateScreenManager();
void DestroyScreenManager();
