#pragma once

#include "Platform/Shell/PlatformValue.h"
#include <cstdint>
#include <vector>

// The shell's own services that the controller and the engine entry call: views, the display
// manager, the splash screen, the keyboard, touches, motion, movies and notifications. The
// entries default to the headless behaviour (no views; the main display's framebuffer is the
// surface); the services that own them install theirs, and tests install recorders.
#define KESTO_SHELL_SERVICES(X) \
    X(initializeDisplayManager) \
    X(initializeKeyboard) \
    X(addViewControllerMethods) \
    X(makeKeyAndVisible) \
    X(createSplashScreen) \
    X(hideActivityIndicator) \
    X(destroySplashScreen) \
    X(updateDisplayList) \
    X(applySplashOrientation) \
    X(applyRootOrientation) \
    X(showGameUI) \
    X(recreateSurface) \
    X(recreateSurfaceIfNeeded) \
    X(bindMainFramebuffer) \
    X(checkOrientation) \
    X(updateMotionData) \
    X(ageTouches) \
    X(presentAllButMain) \
    X(stopMovie) \
    X(drawMovie) \
    X(startMotionSensors) \
    X(initTouches) \
    X(setRootView) \
    X(releaseMotionSensors) \
    X(stopGyroAndDeviceMotion) \
    X(loadGameControllerFramework)

struct ShellServices
{
#define KESTO_DECLARE_SERVICE(name) void (*name)();
    KESTO_SHELL_SERVICES(KESTO_DECLARE_SERVICE)
#undef KESTO_DECLARE_SERVICE
    void (*setAnimationsEnabled)(bool enabled);
    void (*showActivityIndicator)(int style);
    void (*onLocalNotification)(const Platform::PlatformValue& notification);
    void (*onRemoteNotification)(const Platform::PlatformValue& userInfo);
    void (*onDeviceToken)(const std::vector<std::uint8_t>& token);
    void (*onRegistrationFailed)(const char* error);
};

ShellServices& GetShellServices();

// Sets the entries given; null entries keep what is installed.
void SetShellServices(const ShellServices& services);
void ResetShellServices();
