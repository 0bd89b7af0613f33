#pragma once

#include <vector>

namespace Platform
{
    // A screen from the platform settings: bounds in points, scale, and the pixel size.
    struct Screen
    {
        int index = 0;
        int width = 0;
        int height = 0;
        float scale = 1.0f;

        int GetPixelWidth() const { return (int)(width * scale); }
        int GetPixelHeight() const { return (int)(height * scale); }
    };

    // The screens now connected; the first is the main screen. Built from the settings on first use.
    const std::vector<Screen>& GetScreens();
    const Screen& GetMainScreen();
    // Harness: connect an external screen or disconnect one (never the main screen). Posts
    // "UIScreenDidConnectNotification" / "UIScreenDidDisconnectNotification".
    void ConnectScreen(int width, int height, float scale);
    bool DisconnectScreen(int index);
    // Rebuilds the list from the current settings.
    void ResetScreens();

    extern const char* const kScreenDidConnectNotification;
    extern const char* const kScreenDidDisconnectNotification;
}
