#pragma once

#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/PlatformValue.h"

namespace Platform
{
    // The simulated platform local notification. A null text field is "has" false.
    struct LocalNotification
    {
        double fireDate = 0.0; // seconds since 2001-01-01 UTC
        bool hasTimeZone = false;
        std::string timeZone;
        int repeatInterval = 0;
        std::string repeatCalendar; // calendar identifier, empty: none
        bool hasAlertBody = false, hasAlertAction = false, hasLaunchImage = false, hasSoundName = false;
        std::string alertBody, alertAction, alertLaunchImage, soundName;
        bool hasAction = true;
        int badgeNumber = 0;
        PlatformValue userInfo; // none or a dictionary
    };
    typedef std::shared_ptr<LocalNotification> LocalNotificationPtr;

    // A local notification as the application delegate hands it over: a dictionary keyed by the
    // notification's property names ("fireDate", "alertBody", "userInfo" and the rest). Other
    // values, and keys of the wrong type, leave the defaults.
    LocalNotification LocalNotificationFromValue(const PlatformValue& value);
    // The dictionary LocalNotificationFromValue reads back to the same notification.
    PlatformValue LocalNotificationToValue(const LocalNotification& n);

    // The simulated application's notification side, driven by tests. Local notifications exist
    // unless the capability "NoLocalNotifications" is set.
    class NotificationPlatform
    {
    public:
        static NotificationPlatform& Get();
        static bool HasLocalNotifications();

        void Schedule(const LocalNotification& n) { scheduled.push_back(std::make_shared<LocalNotification>(n)); }
        // As the system does for an application in the foreground, the notification reaches the
        // application delegate on the next turn of the main run loop while it is active.
        void PresentNow(const LocalNotification& n);
        void Cancel(const LocalNotification& n);
        void CancelAll() { scheduled.clear(); }

        void RegisterForRemote(int types) { requestedRemoteTypes = types; ++registerCalls; }
        void UnregisterForRemote() { requestedRemoteTypes = 0; ++unregisterCalls; }

        void Reset() { *this = NotificationPlatform(); }

        std::vector<LocalNotificationPtr> scheduled;
        std::vector<LocalNotificationPtr> presented;
        int requestedRemoteTypes = 0;
        int enabledRemoteTypes = 0;
        int registerCalls = 0, unregisterCalls = 0;
        std::string defaultSoundName = "UILocalNotificationDefaultSoundName";
        std::string currentCalendar = "gregorian";
    };
}
