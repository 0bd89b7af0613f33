/*
 * Keeps notification state behind plain functions that work on heap-allocated handles. Field
 * accessors reach the platform notification through a handle, and fall back to a default or do
 * nothing when either is missing. Delegate events arrive through the installed shell callbacks and
 * append copies to one static state object, from which callers fetch their own copies by index.
 * That state also holds the device token and registration error, which registering and
 * unregistering both wipe. Calendar indices resolve through a second static table, built on first
 * use from the system version.
 */
#include "Runtime/iPhone/iPhoneNotifications.h"

#include <map>
#include <memory>
#include "Classes/ShellServices.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/Device.h"

using Platform::LocalNotification;
using Platform::NotificationPlatform;
using Platform::PlatformValue;

namespace
{
// The position in this array is the calendar index, so reordering changes what an index means. The
// length 11 is repeated in BuildCalendarTable and GetCalendarIndexCount.
const char* const kCalendars[11] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil", "japanese",
    "roc", "persian", "indian", "iso8601"};

// Two views of one list, filled together so that they agree. An empty byIndex means the table has
// not been built yet.
struct CalendarTable
{
    std::vector<std::string> byIndex;
    std::map<std::string, int> byIdentifier;
};

CalendarTable& Calendars()
{
    static CalendarTable table;
    return table;
}

struct NotificationState
{
    // The list owns these raw handles, so ClearReceivedLocalNotifications has to delete them
    // before it drops the pointers.
    std::vector<LocalNotificationHandle*> receivedLocal;
    std::vector<std::unique_ptr<RemoteNotificationRecord> > receivedRemote;
    bool hasToken = false;
    std::vector<uint8_t> token;
    std::string registrationError;
};

NotificationState& State()
{
    static NotificationState state;
    return state;
}

// Copies the notification into a new shared object, so later edits through the handle do not reach
// the source. The caller owns the handle.
LocalNotificationHandle* NewHandleCopying(const LocalNotification& n)
{
    LocalNotificationHandle* handle = new LocalNotificationHandle();
    handle->notification = std::make_shared<LocalNotification>(n);
    return handle;
}

// Serves the optional text getters through member pointers, one for the presence flag and one for
// the string. A field set to "" returns an empty string, an unset one null. The pointer refers to
// the notification's own string and lasts only until that field changes or the notification is
// destroyed.
const char* Text(const LocalNotificationHandle* h, bool LocalNotification::*has, std::string LocalNotification::*field)
{
    if (h == nullptr || !h->notification || !((*h->notification).*has))
        return nullptr;
    return ((*h->notification).*field).c_str();
}

// Null text clears both flag and string, so a later Text call returns null; other text, ""
// included, sets the flag.
void SetText(LocalNotificationHandle* h, bool LocalNotification::*has, std::string LocalNotification::*field, const char* text)
{
    if (h == nullptr || !h->notification)
        return;
    (*h->notification).*has = text != nullptr;
    (*h->notification).*field = text != nullptr ? text : "";
}
} // namespace

void BuildCalendarTable()
{
    CalendarTable& table = Calendars();
    // Starts from an empty table, because byIndex is appended to and a second build would
    // otherwise double its entries.
    table = CalendarTable();
    bool modern = Platform::CompareVersionStrings(Platform::Device::Current().GetSystemVersion(), "4.0") >= 0;
    // System "3.2" compares below "4.0" and gets indices 0 to 6, ending at "japanese"; "4.0"
    // itself gets all 11.
    int count = modern ? 11 : 7;
    for (int i = 0; i < count; ++i)
    {
        table.byIndex.push_back(kCalendars[i]);
        table.byIdentifier[kCalendars[i]] = i;
    }
}

// Gives the full range whatever the system version, so an index below this count can still have no
// identifier.
int GetCalendarIndexCount() { return 11; }

// Returns null for an index the table does not hold. The pointer refers to the table's own string
// and is valid until the table is rebuilt or reset.
const char* GetCalendarIdentifier(int index)
{
    if (Calendars().byIndex.empty())
        BuildCalendarTable();
    const CalendarTable& table = Calendars();
    return index >= 0 && size_t(index) < table.byIndex.size() ? table.byIndex[size_t(index)].c_str() : nullptr;
}

int GetCalendarIndex(const std::string& identifier)
{
    if (Calendars().byIndex.empty())
        BuildCalendarTable();
    auto found = Calendars().byIdentifier.find(identifier);
    return found == Calendars().byIdentifier.end() ? 0 : found->second;
}

// The handle itself is never null: without platform support it comes back empty, and the setters
// then ignore it. It is released with DestroyLocalNotification.
LocalNotificationHandle* CreateLocalNotification()
{
    LocalNotificationHandle* handle = new LocalNotificationHandle();
    if (NotificationPlatform::HasLocalNotifications())
        handle->notification = std::make_shared<LocalNotification>();
    return handle;
}

void DestroyLocalNotification(LocalNotificationHandle* handle) { delete handle; }

double GetFireDate(const LocalNotificationHandle* h) { return h && h->notification ? h->notification->fireDate : 0.0; }
void SetFireDate(LocalNotificationHandle* h, double seconds) { if (h && h->notification) h->notification->fireDate = seconds; }
const char* GetTimeZone(const LocalNotificationHandle* h) { return Text(h, &LocalNotification::hasTimeZone, &LocalNotification::timeZone); }
void SetTimeZone(LocalNotificationHandle* h, const char* name) { SetText(h, &LocalNotification::hasTimeZone, &LocalNotification::timeZone, name); }
int GetRepeatInterval(const LocalNotificationHandle* h) { return h && h->notification ? h->notification->repeatInterval : 0; }
void SetRepeatInterval(LocalNotificationHandle* h, int units) { if (h && h->notification) h->notification->repeatInterval = units; }

// An empty handle or an unset calendar falls back to the current calendar. An identifier the table
// does not know reads as 0, the same as "gregorian".
int GetRepeatCalendar(const LocalNotificationHandle* h)
{
    std::string identifier = h && h->notification && !h->notification->repeatCalendar.empty() ? h->notification->repeatCalendar
        : NotificationPlatform::Get().currentCalendar;
    return GetCalendarIndex(identifier);
}

void SetRepeatCalendar(LocalNotificationHandle* h, int index)
{
    if (h == nullptr || !h->notification || index < 0 || index >= GetCalendarIndexCount())
        return;
    const char* identifier = GetCalendarIdentifier(index);
    // The range check lets 7 to 10 through on every version, so before 4.0 the identifier can be
    // null here and the previous calendar is kept. Index 9 on "3.2", for example, changes nothing.
    if (identifier != nullptr)
        h->notification->repeatCalendar = identifier;
}

const char* GetAlertBody(const LocalNotificationHandle* h) { return Text(h, &LocalNotification::hasAlertBody, &LocalNotification::alertBody); }
void SetAlertBody(LocalNotificationHandle* h, const char* t) { SetText(h, &LocalNotification::hasAlertBody, &LocalNotification::alertBody, t); }
const char* GetAlertAction(const LocalNotificationHandle* h) { return Text(h, &LocalNotification::hasAlertAction, &LocalNotification::alertAction); }
void SetAlertAction(LocalNotificationHandle* h, const char* t) { SetText(h, &LocalNotification::hasAlertAction, &LocalNotification::alertAction, t); }
const char* GetAlertLaunchImage(const LocalNotificationHandle* h) { return Text(h, &LocalNotification::hasLaunchImage, &LocalNotification::alertLaunchImage); }
void SetAlertLaunchImage(LocalNotificationHandle* h, const char* t) { SetText(h, &LocalNotification::hasLaunchImage, &LocalNotification::alertLaunchImage, t); }
const char* GetSoundName(const LocalNotificationHandle* h) { return Text(h, &LocalNotification::hasSoundName, &LocalNotification::soundName); }
void SetSoundName(LocalNotificationHandle* h, const char* t) { SetText(h, &LocalNotification::hasSoundName, &LocalNotification::soundName, t); }
bool GetHasAction(const LocalNotificationHandle* h) { return h && h->notification && h->notification->hasAction; }
void SetHasAction(LocalNotificationHandle* h, bool value) { if (h && h->notification) h->notification->hasAction = value; }
int GetBadgeNumber(const LocalNotificationHandle* h) { return h && h->notification ? h->notification->badgeNumber : 0; }
void SetBadgeNumber(LocalNotificationHandle* h, int value) { if (h && h->notification) h->notification->badgeNumber = value; }

const char* GetDefaultSoundName()
{
    if (!NotificationPlatform::HasLocalNotifications())
        return nullptr;
    return NotificationPlatform::Get().defaultSoundName.c_str();
}

PlatformValue GetLocalNotificationUserInfoValue(const LocalNotificationHandle* h)
{
    return h && h->notification ? h->notification->userInfo : PlatformValue();
}

void SetLocalNotificationUserInfoValue(LocalNotificationHandle* h, const PlatformValue& userInfo)
{
    if (h && h->notification)
        h->notification->userInfo = userInfo;
}

void ScheduleLocalNotification(const LocalNotificationHandle* h) { if (h && h->notification) NotificationPlatform::Get().Schedule(*h->notification); }
void PresentLocalNotificationNow(const LocalNotificationHandle* h) { if (h && h->notification) NotificationPlatform::Get().PresentNow(*h->notification); }
void CancelLocalNotification(const LocalNotificationHandle* h) { if (h && h->notification) NotificationPlatform::Get().Cancel(*h->notification); }

void CancelAllLocalNotifications()
{
    if (NotificationPlatform::HasLocalNotifications())
        NotificationPlatform::Get().CancelAll();
}

void GetScheduledLocalNotifications(std::vector<LocalNotificationHandle*>& out)
{
    // Only the pointers are dropped: handles from an earlier call still belong to the caller, who
    // must destroy them before reusing the vector.
    out.clear();
    if (!NotificationPlatform::HasLocalNotifications())
        return;
    for (const Platform::LocalNotificationPtr& n : NotificationPlatform::Get().scheduled)
        out.push_back(NewHandleCopying(*n));
}

size_t GetReceivedLocalNotificationCount() { return State().receivedLocal.size(); }

// The stored handle stays in the list; the caller gets a separate one and must pass it to
// DestroyLocalNotification.
LocalNotificationHandle* GetReceivedLocalNotification(size_t index)
{
    NotificationState& state = State();
    if (index >= state.receivedLocal.size() || !state.receivedLocal[index]->notification)
        return nullptr;
    return NewHandleCopying(*state.receivedLocal[index]->notification);
}

void ClearReceivedLocalNotifications()
{
    NotificationState& state = State();
    for (LocalNotificationHandle* h : state.receivedLocal)
        DestroyLocalNotification(h);
    state.receivedLocal.clear();
}

size_t GetReceivedRemoteNotificationCount() { return State().receivedRemote.size(); }

RemoteNotificationRecord* GetReceivedRemoteNotification(size_t index)
{
    NotificationState& state = State();
    if (index >= state.receivedRemote.size())
        return nullptr;
    // The caller must delete this record; clearing the list does not affect it.
    return new RemoteNotificationRecord(*state.receivedRemote[index]);
}

void ClearReceivedRemoteNotifications() { State().receivedRemote.clear(); }

void RegisterForRemoteNotifications(int types)
{
    NotificationState& state = State();
    // The old results are wiped before the platform call, so a token or error that arrives during
    // the call is kept rather than erased.
    state.registrationError.clear();
    state.hasToken = false;
    state.token.clear();
    NotificationPlatform::Get().RegisterForRemote(types);
}

void UnregisterForRemoteNotifications()
{
    NotificationState& state = State();
    state.registrationError.clear();
    state.hasToken = false;
    state.token.clear();
    NotificationPlatform::Get().UnregisterForRemote();
}

int GetEnabledRemoteNotificationTypes() { return NotificationPlatform::Get().enabledRemoteTypes; }
// An empty token counts as none. The pointer refers to the stored vector, so it must not be kept
// across a new token, a registration call or a reset.
const uint8_t* GetDeviceTokenBytes() { return State().hasToken && !State().token.empty() ? State().token.data() : nullptr; }
size_t GetDeviceTokenLength() { return State().hasToken ? State().token.size() : 0; }
const char* GetRegistrationError() { return State().registrationError.empty() ? nullptr : State().registrationError.c_str(); }

void OnLocalNotificationReceived(const LocalNotification& notification)
{
    State().receivedLocal.push_back(NewHandleCopying(notification));
}

// The record's defaults stand for whatever is absent: hasAction true, badge 0, empty texts. A
// payload that is not a dictionary returns just these defaults.
RemoteNotificationRecord ParseRemoteNotification(const PlatformValue& userInfo)
{
    RemoteNotificationRecord record;
    if (!userInfo.IsDictionary())
        return record;
    for (const auto& entry : userInfo.GetDictionary())
    {
        // The "aps" entry fills the record's own fields and is then skipped, so it never shows up
        // in userInfo.
        if (entry.first == "aps")
        {
            const PlatformValue& aps = entry.second;
            if (const PlatformValue* alert = aps.Find("alert"))
            {
                // The alert may be a plain string or a dictionary with "body" and "show-view"; for
                // another kind, such as a number, the body stays empty.
                if (alert->IsDictionary())
                {
                    if (const PlatformValue* body = alert->Find("body"))
                        record.alertBody = body->IsString() ? body->GetString() : std::string();
                    if (const PlatformValue* showView = alert->Find("show-view"))
                        record.hasAction = showView->GetBoolValue();
                }
                else if (alert->IsString())
                    record.alertBody = alert->GetString();
            }
            if (const PlatformValue* badge = aps.Find("badge"))
                record.badge = badge->GetIntValue();
            if (const PlatformValue* sound = aps.Find("sound"))
                record.soundName = sound->IsString() ? sound->GetString() : std::string();
            continue;
        }
        // Created on the first key other than "aps", so a payload with an added "level" key gives
        // a dictionary with one entry.
        if (!record.userInfo.IsDictionary())
            record.userInfo = PlatformValue::MakeDictionary();
        record.userInfo.GetDictionary()[entry.first] = entry.second;
    }
    return record;
}

void OnRemoteNotificationReceived(const PlatformValue& userInfo)
{
    State().receivedRemote.push_back(std::make_unique<RemoteNotificationRecord>(ParseRemoteNotification(userInfo)));
}

void OnDeviceTokenReceived(const std::vector<uint8_t>& token)
{
    State().token = token;
    State().hasToken = true;
}

void OnRegistrationFailed(const char* description)
{
    // The stored text must not be empty, since GetRegistrationError takes an empty string to mean
    // that there is no error.
    State().registrationError = description != nullptr && *description != '\0' ? description : "unknown error";
    WarningString(FormatString("Registering for remote notifications failed: %s", State().registrationError.c_str()).c_str());
}

void InstallNotificationShellServices()
{
    ShellServices services = {};
    services.onLocalNotification = [](const Platform::PlatformValue& notification) {
        OnLocalNotificationReceived(Platform::LocalNotificationFromValue(notification));
    };
    services.onRemoteNotification = OnRemoteNotificationReceived;
    services.onDeviceToken = OnDeviceTokenReceived;
    services.onRegistrationFailed = OnRegistrationFailed;
    SetShellServices(services);
}

void ResetNotificationState()
{
    // Goes through the clear function because that deletes the raw handles. The platform object's
    // own schedule is not touched here.
    ClearReceivedLocalNotifications();
    ClearReceivedRemoteNotifications();
    State().hasToken = false;
    State().token.clear();
    State().registrationError.clear();
    // An emptied table is rebuilt at the next lookup, which is how a changed system version takes
    // effect.
    Calendars() = CalendarTable();
}
