#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Platform/Shell/NotificationPlatform.h"

// One wrapped platform local notification; empty when the platform has none. Copies copy the
// platform object.
struct LocalNotificationHandle
{
    Platform::LocalNotificationPtr notification;
};

LocalNotificationHandle* CreateLocalNotification();
void DestroyLocalNotification(LocalNotificationHandle* handle);

double GetFireDate(const LocalNotificationHandle* h);
void SetFireDate(LocalNotificationHandle* h, double secondsSinceReferenceDate);
const char* GetTimeZone(const LocalNotificationHandle* h);
void SetTimeZone(LocalNotificationHandle* h, const char* name);
int GetRepeatInterval(const LocalNotificationHandle* h);
void SetRepeatInterval(LocalNotificationHandle* h, int units);
int GetRepeatCalendar(const LocalNotificationHandle* h);
void SetRepeatCalendar(LocalNotificationHandle* h, int index);
const char* GetAlertBody(const LocalNotificationHandle* h);
void SetAlertBody(LocalNotificationHandle* h, const char* text);
const char* GetAlertAction(const LocalNotificationHandle* h);
void SetAlertAction(LocalNotificationHandle* h, const char* text);
const char* GetAlertLaunchImage(const LocalNotificationHandle* h);
void SetAlertLaunchImage(LocalNotificationHandle* h, const char* text);
const char* GetSoundName(const LocalNotificationHandle* h);
void SetSoundName(LocalNotificationHandle* h, const char* text);
bool GetHasAction(const LocalNotificationHandle* h);
void SetHasAction(LocalNotificationHandle* h, bool value);
int GetBadgeNumber(const LocalNotificationHandle* h);
void SetBadgeNumber(LocalNotificationHandle* h, int value);
const char* GetDefaultSoundName();
// The user info as a platform dictionary (none for an empty handle).
Platform::PlatformValue GetLocalNotificationUserInfoValue(const LocalNotificationHandle* h);
void SetLocalNotificationUserInfoValue(LocalNotificationHandle* h, const Platform::PlatformValue& userInfo);

// Index <-> calendar identifier; indices 7 to 10 exist only from system 4.0 on.
int GetCalendarIndexCount();
const char* GetCalendarIdentifier(int index);
int GetCalendarIndex(const std::string& identifier);
void BuildCalendarTable();

struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t badge = 0;
    std::string soundName;
    Platform::PlatformValue userInfo; // none until a key other than "aps" arrives
};

void ScheduleLocalNotification(const LocalNotificationHandle* h);
void PresentLocalNotificationNow(const LocalNotificationHandle* h);
void CancelLocalNotification(const LocalNotificationHandle* h);
void CancelAllLocalNotifications();
void GetScheduledLocalNotifications(std::vector<LocalNotificationHandle*>& out);
size_t GetReceivedLocalNotificationCount();
// A new handle holding a copy; null for an index out of range.
LocalNotificationHandle* GetReceivedLocalNotification(size_t index);
void ClearReceivedLocalNotifications();
size_t GetReceivedRemoteNotificationCount();
// A new copy; null for an index out of range.
RemoteNotificationRecord* GetReceivedRemoteNotification(size_t index);
void ClearReceivedRemoteNotifications();
void RegisterForRemoteNotifications(int types);
void UnregisterForRemoteNotifications();
int GetEnabledRemoteNotificationTypes();
const uint8_t* GetDeviceTokenBytes();
size_t GetDeviceTokenLength();
// Null when there is no error.
const char* GetRegistrationError();

// Events from the application delegate.
void OnLocalNotificationReceived(const Platform::LocalNotification& notification);
void OnRemoteNotificationReceived(const Platform::PlatformValue& userInfo);
void OnDeviceTokenReceived(const std::vector<uint8_t>& token);
// description may be null or empty: the error becomes "unknown error".
void OnRegistrationFailed(const char* description);

// Puts the four delegate events behind the shell's notification entries.
void InstallNotificationShellServices();

RemoteNotificationRecord ParseRemoteNotification(const Platform::PlatformValue& userInfo);
void ResetNotificationState();
