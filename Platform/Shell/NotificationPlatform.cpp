#include "Platform/Shell/NotificationPlatform.h"

#include <algorithm>
#include "Platform/Shell/PlatformSettings.h"

namespace Platform
{
namespace
{
    bool TakeText(const PlatformValue& dictionary, const char* key, std::string& out)
    {
        const PlatformValue* value = dictionary.Find(key);
        if (value == nullptr || !value->IsString())
            return false;
        out = value->GetString();
        return true;
    }
}

LocalNotification LocalNotificationFromValue(const PlatformValue& value)
{
    LocalNotification n;
    if (!value.IsDictionary())
        return n;
    if (const PlatformValue* date = value.Find("fireDate"))
        n.fireDate = date->IsNumber() ? date->GetDoubleValue() : date->GetDate();
    n.hasTimeZone = TakeText(value, "timeZone", n.timeZone);
    if (const PlatformValue* interval = value.Find("repeatInterval"); interval != nullptr && interval->IsNumber())
        n.repeatInterval = interval->GetIntValue();
    TakeText(value, "repeatCalendar", n.repeatCalendar);
    n.hasAlertBody = TakeText(value, "alertBody", n.alertBody);
    n.hasAlertAction = TakeText(value, "alertAction", n.alertAction);
    n.hasLaunchImage = TakeText(value, "alertLaunchImage", n.alertLaunchImage);
    n.hasSoundName = TakeText(value, "soundName", n.soundName);
    if (const PlatformValue* action = value.Find("hasAction"); action != nullptr && action->IsNumber())
        n.hasAction = action->GetBoolValue();
    if (const PlatformValue* badge = value.Find("applicationIconBadgeNumber"); badge != nullptr && badge->IsNumber())
        n.badgeNumber = badge->GetIntValue();
    if (const PlatformValue* info = value.Find("userInfo"); info != nullptr && info->IsDictionary())
        n.userInfo = *info;
    return n;
}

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
