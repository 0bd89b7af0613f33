/*
 * Keeps one process-wide list of screens, built from the platform settings on first use, and posts
 * a notification when a screen is connected or disconnected. A screen's index equals its position
 * in the list, and position 0 is the main screen, which cannot be disconnected. The references
 * handed out point into the list, so a later connect, disconnect or reset can invalidate them.
 */
#include "Platform/Shell/Screen.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformSettings.h"

namespace Platform
{
const char* const kScreenDidConnectNotification = "UIScreenDidConnectNotification";
const char* const kScreenDidDisconnectNotification = "UIScreenDidDisconnectNotification";

namespace
{
    std::vector<Screen>& Screens()
    {
        static std::vector<Screen>* s_Screens = nullptr;
        if (s_Screens == nullptr)
        {
            // The pointer must be set before ResetScreens runs, because that function calls
            // Screens again and would otherwise recurse without end.
            s_Screens = new std::vector<Screen>();
            ResetScreens();
        }
        return *s_Screens;
    }
    bool s_Building = false;
}

void ResetScreens()
{
    // When ResetScreens is itself the first use, Screens calls back into it; the inner call
    // returns here and the outer one fills the list.
    if (s_Building)
        return;
    s_Building = true;
    std::vector<Screen>& screens = Screens();
    screens.clear();
    for (const ScreenSettings& settings : GetPlatformSettings().screens)
    {
        Screen screen;
        screen.index = (int)screens.size();
        screen.width = settings.width;
        screen.height = settings.height;
        screen.scale = settings.scale;
        screens.push_back(screen);
    }
    if (screens.empty())
        screens.push_back(Screen { 0, 320, 480, 2.0f });
    s_Building = false;
}

const std::vector<Screen>& GetScreens()
{
    return Screens();
}

const Screen& GetMainScreen()
{
    return Screens().front();
}

void ConnectScreen(int width, int height, float scale)
{
    std::vector<Screen>& screens = Screens();
    Screen screen { (int)screens.size(), width, height, scale > 0.0f ? scale : 1.0f };
    screens.push_back(screen);
    NotificationCenter::Default().Post(kScreenDidConnectNotification, &screens.back());
}

bool DisconnectScreen(int index)
{
    std::vector<Screen>& screens = Screens();
    if (index <= 0 || index >= (int)screens.size())
        return false;
    // Copied before the erase so that observers can still read the removed screen, including its
    // old index.
    Screen removed = screens[index];
    screens.erase(screens.begin() + index);
    // Closes the gap: after removing 1 from 0, 1, 2, the old screen 2 becomes 1.
    for (size_t i = 0; i < screens.size(); ++i)
        screens[i].index = (int)i;
    NotificationCenter::Default().Post(kScreenDidDisconnectNotification, &removed);
    return true;
}
}
