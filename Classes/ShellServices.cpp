#include "Classes/ShellServices.h"
#include "Classes/MainDisplay.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Platform/GL/GLESDevice.h"

namespace
{
    void Nothing() {}
    void NothingBool(bool) {}
    void NothingInt(int) {}
    void NothingValue(const Platform::PlatformValue&) {}
    void NothingToken(const std::vector<std::uint8_t>&) {}
    void NothingText(const char*) {}

    // Headless: the main display's framebuffer is the game view's surface.
    void DefaultRecreateSurface()
    {
        MainDisplay& display = GetMainDisplay();
        if (display.device == nullptr || !IsGraphicsReady())
            return;
        int width = display.framebufferWidth > 0 ? display.framebufferWidth : display.screenWidth;
        int height = display.framebufferHeight > 0 ? display.framebufferHeight : display.screenHeight;
        if (display.device->GetFramebuffer() == 0 || display.device->GetWidth() != width || display.device->GetHeight() != height)
            display.device->CreateFramebuffer(width, height);
    }

    void DefaultBindMainFramebuffer()
    {
        MainDisplay& display = GetMainDisplay();
        if (display.device != nullptr && display.device->GetFramebuffer() != 0)
            display.device->BindFramebuffer();
    }

    ShellServices MakeDefaults()
    {
        ShellServices s;
#define KESTO_DEFAULT_SERVICE(name) s.name = Nothing;
        KESTO_SHELL_SERVICES(KESTO_DEFAULT_SERVICE)
#undef KESTO_DEFAULT_SERVICE
        s.recreateSurface = DefaultRecreateSurface;
        s.bindMainFramebuffer = DefaultBindMainFramebuffer;
        s.setAnimationsEnabled = NothingBool;
        s.showActivityIndicator = NothingInt;
        s.onLocalNotification = NothingValue;
        s.onRemoteNotification = NothingValue;
        s.onDeviceToken = NothingToken;
        s.onRegistrationFailed = NothingText;
        return s;
    }

    ShellServices s_Services = MakeDefaults();
}

ShellServices& GetShellServices()
{
    return s_Services;
}

void SetShellServices(const ShellServices& given)
{
    ShellServices defaults = MakeDefaults();
#define KESTO_TAKE_SERVICE(name) s_Services.name = given.name ? given.name : defaults.name;
    KESTO_SHELL_SERVICES(KESTO_TAKE_SERVICE)
    KESTO_TAKE_SERVICE(setAnimationsEnabled)
    KESTO_TAKE_SERVICE(showActivityIndicator)
    KESTO_TAKE_SERVICE(onLocalNotification)
    KESTO_TAKE_SERVICE(onRemoteNotification)
    KESTO_TAKE_SERVICE(onDeviceToken)
    KESTO_TAKE_SERVICE(onRegistrationFailed)
#undef KESTO_TAKE_SERVICE
}

void ResetShellServices()
{
    s_Services = MakeDefaults();
}
