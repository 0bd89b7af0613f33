#include "Platform/Shell/NotificationPlatform.h"

#include <algorithm>
#include "Platform/Shell/PlatformSettings.h"

namespace Platform
{
NotificationPlatform& NotificationPlatform::Get()
{
    static NotificationPlatform platform;
    return platform;
}

bool NotificationPlatform::HasLocalNotifications() { return !HasCapability("NoLocalNotifications"); }

void NotificationPlatform::Cancel(const LocalNotification& n)
{
    // Equal content counts as the same notification, as copies are what the engine holds.
    scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(),
        [&](const LocalNotificationPtr& s) {
            return s->fireDate == n.fireDate && s->alertBody == n.alertBody && s->hasAlertBody == n.hasAlertBody &&
                s->repeatInterval == n.repeatInterval && s->userInfo == n.userInfo;
        }), scheduled.end());
}
}
