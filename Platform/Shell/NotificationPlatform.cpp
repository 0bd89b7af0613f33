/*
 * Simulates the system side of notifications: it records what is scheduled and presented, and
 * converts a local notification to and from the dictionary form the application receives.
 * Presenting goes through that conversion and then through the main run loop, so delivery happens
 * after PresentNow has returned.
 */
#include "Platform/Shell/NotificationPlatform.h"

#include <algorithm>
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/RunLoop.h"

namespace Platform
{
namespace
{
    // Leaves out untouched when the key is missing or not a string. The result becomes the
    // matching "has" flag, which keeps an absent text apart from an empty one.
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
    // The date may come as a plain number of seconds or as a date value; LocalNotificationToValue
    // writes the latter.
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
    // hasAction starts as true, so only a value that is present can turn it off.
    if (const PlatformValue* action = value.Find("hasAction"); action != nullptr && action->IsNumber())
        n.hasAction = action->GetBoolValue();
    if (const PlatformValue* badge = value.Find("applicationIconBadgeNumber"); badge != nullptr && badge->IsNumber())
        n.badgeNumber = badge->GetIntValue();
    if (const PlatformValue* info = value.Find("userInfo"); info != nullptr && info->IsDictionary())
        n.userInfo = *info;
    return n;
}

PlatformValue LocalNotificationToValue(const LocalNotification& n)
{
    PlatformValue::Dictionary items;
    items["fireDate"] = PlatformValue::Date(n.fireDate);
    if (n.hasTimeZone)
        items["timeZone"] = PlatformValue::String(n.timeZone);
    items["repeatInterval"] = PlatformValue::Int(n.repeatInterval);
    // This field has no "has" flag; being empty is what marks it as absent, so no key is written.
    if (!n.repeatCalendar.empty())
        items["repeatCalendar"] = PlatformValue::String(n.repeatCalendar);
    if (n.hasAlertBody)
        items["alertBody"] = PlatformValue::String(n.alertBody);
    if (n.hasAlertAction)
        items["alertAction"] = PlatformValue::String(n.alertAction);
    if (n.hasLaunchImage)
        items["alertLaunchImage"] = PlatformValue::String(n.alertLaunchImage);
    if (n.hasSoundName)
        items["soundName"] = PlatformValue::String(n.soundName);
    items["hasAction"] = PlatformValue::Bool(n.hasAction);
    items["applicationIconBadgeNumber"] = PlatformValue::Int(n.badgeNumber);
    if (n.userInfo.IsDictionary())
        items["userInfo"] = n.userInfo;
    return PlatformValue::MakeDictionary(std::move(items));
}

void NotificationPlatform::PresentNow(const LocalNotification& n)
{
    // Recorded before the state check, so a notification counts as presented even when no active
    // application receives it.
    presented.push_back(std::make_shared<LocalNotification>(n));
    Application* application = Application::Shared();
    if (application == nullptr || application->GetState() != ApplicationState::kActive)
        return;
    // The dictionary is built now, so later changes to n do not reach the delegate. The state is
    // tested again inside because the application may have left the foreground, or be gone, by the
    // time the turn runs.
    RunLoop::Main().PerformOnMainThread([value = LocalNotificationToValue(n)] {
        if (Application* shared = Application::Shared(); shared != nullptr && shared->GetState() == ApplicationState::kActive)
            shared->ReceiveLocalNotification(value);
    });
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
            // Only these fields decide equality, and every match is removed: two entries that
            // differ just in badgeNumber both go.
            return s->fireDate == n.fireDate && s->alertBody == n.alertBody && s->hasAlertBody == n.hasAlertBody &&
                s->repeatInterval == n.repeatInterval && s->userInfo == n.userInfo;
        }), scheduled.end());
}
}
