#include "Classes/ShellInstall.h"
#include "Classes/DisplayServices.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/PlatformLog.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/iPhone/iPhoneNotifications.h"

namespace
{
    // The platform layer's warnings and errors become engine log entries.
    void RouteToEngineLog(bool isError, const char* message)
    {
        if (isError)
            ErrorString(message);
        else
            WarningString(message);
    }
}

void InstallShellLayer()
{
    Platform::SetPlatformLogHook(RouteToEngineLog);
    // Lowest first: the sensors and the keyboard, then the touch table, then the views and
    // displays that use them, then the delegate's notification events.
    InstallMotionShellServices();
    InstallKeyboardShellServices();
    InstallTouchInputServices();
    InstallDisplayServices();
    InstallNotificationShellServices();
}
