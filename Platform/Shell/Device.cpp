/*
 * Answers device queries from the platform settings at each call, and keeps only the orientation
 * and a count of notification requests itself.
 */
#include "Platform/Shell/Device.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Platform/Shell/PlatformSettings.h"

namespace Platform
{
const char* const kDeviceOrientationDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

Device& Device::Current()
{
    // Never deleted, so it stays usable while other static objects are destroyed.
    static Device* s_Device = new Device();
    return *s_Device;
}

std::string Device::GetModel() const { return GetPlatformSettings().model; }
std::string Device::GetSystemName() const { return GetPlatformSettings().systemName; }
std::string Device::GetSystemVersion() const { return GetPlatformSettings().systemVersion; }
std::string Device::GetName() const { return GetPlatformSettings().deviceName; }
int Device::GetUserInterfaceIdiom() const { return GetPlatformSettings().idiom; }

void Device::SetOrientation(int orientation)
{
    if (orientation == m_Orientation)
        return;
    // Stored before the post, so an observer that asks for the orientation gets the new one.
    m_Orientation = orientation;
    if (IsGeneratingOrientationNotifications())
        NotificationCenter::Default().Post(kDeviceOrientationDidChangeNotification, this);
}

void Device::Reset()
{
    // Posts nothing, and forgets any Begin calls still open.
    m_Orientation = 1;
    m_GeneratingOrientation = 0;
}
}
