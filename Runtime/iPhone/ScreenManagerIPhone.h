#pragma once

#include "Runtime/Graphics/ScreenManager.h"

// The device's screen manager: the native screen size, orientation-dependent sizes, the refresh
// rate, the dpi and the sleep setting over the engine's screen manager.
class ScreenManagerIPhone : public ScreenManager
{
public:
    ScreenManagerIPhone();

    // Applies a resolution: false (with a message) when the size differs from the native one and
    // render targets must be powers of two.
    bool SetResolutionImmediate(int width, int height, bool fullscreen, int preferredRefreshRate) override;
    Resolution GetCurrentResolution() const override;
    int GetScreenTimeout() const override;
    void SetScreenTimeout(int timeout) override;
    int GetWidth() const override { return m_Width; }
    int GetHeight() const override { return m_Height; }
    float GetDPI() const override;
    // Stores an orientation 0..5 and re-applies the current size; other values change nothing.
    void SetScreenOrientation(int orientation) override;

    // Stores an orientation 0..5 that differs from the current one and re-applies the pending or
    // current size; answers 1 when applied, 0 when refused, else the orientation kept.
    int RequestOrientation(int orientation);

    void SetNativeScreenSize(int width, int height);
    int GetNativeWidth() const { return m_NativeWidth; }
    int GetNativeHeight() const { return m_NativeHeight; }

    // Whether render targets may have sizes that are not powers of two (a graphics capability).
    void SetNPOTRenderTargetsSupported(bool supported) { m_NPOTRenderTargets = supported; }

protected:
    void AutorotationSettingsChanged() override;

private:
    int m_NativeWidth = 0;
    int m_NativeHeight = 0;
    bool m_NPOTRenderTargets = true;
};

// The global screen manager as the device's; null until created at engine start. Creating it
// installs it as the engine's screen manager.
ScreenManagerIPhone* GetScreenManagerIPhonePtr();
ScreenManagerIPhone& CreateScreenManager();
void DestroyScreenManager();
