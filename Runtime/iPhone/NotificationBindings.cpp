#include "Runtime/iPhone/NotificationBindings.h"

#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/MainThreadReleaseQueue.h"
#include "Runtime/iPhone/UserInfoConversion.h"
#include "Runtime/iPhone/iPhoneNotifications.h"

namespace
{
// The wrappers keep their native object in "m_Ptr".
MonoClassField* HandleField(MonoObject* self)
{
    return mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
}

template<class T>
T* GetHandle(MonoObject* self)
{
    MonoClassField* field = self != nullptr ? HandleField(self) : nullptr;
    void* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(self, field, &value);
    return static_cast<T*>(value);
}

void SetHandle(MonoObject* self, void* handle)
{
    if (MonoClassField* field = self != nullptr ? HandleField(self) : nullptr)
        mono_field_set_value(self, field, &handle);
}

LocalNotificationHandle* Local(MonoObject* self) { return GetHandle<LocalNotificationHandle>(self); }
RemoteNotificationRecord* Remote(MonoObject* self) { return GetHandle<RemoteNotificationRecord>(self); }

// Null stays null: these texts tell "none" from empty.
MonoString* TextOrNull(const char* text)
{
    return text != nullptr ? CreateScriptingStringOrEmpty(text) : nullptr;
}

struct TextArgument
{
    bool present = false;
    std::string text;
    explicit TextArgument(MonoString* s) : present(s != nullptr)
    {
        if (present)
            text = ToStdString(ScriptingStringToStdString(s));
    }
    const char* Get() const { return present ? text.c_str() : nullptr; }
};

MonoObject* NewWrapper(const char* className, void* handle)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass(className) : nullptr;
    // Made without running a constructor: the wrapper takes the copy as it is.
    MonoObject* object = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (object != nullptr)
        SetHandle(object, handle);
    return object;
}

MonoObject* NewLocalWrapper(LocalNotificationHandle* handle)
{
    MonoObject* object = NewWrapper("LocalNotification", handle);
    if (object == nullptr)
        DestroyLocalNotification(handle);
    return object;
}

bool InRange(int index, size_t count)
{
    if (index < 0 || size_t(index) >= count)
    {
        RaiseKestoException("Index out of bounds.");
        return false;
    }
    return true;
}

// A null notification argument raises; a wrapper without a native object is ignored.
LocalNotificationHandle* RequiredLocal(MonoObject* notification)
{
    if (notification == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    return Local(notification);
}

// LocalNotification

void LocalNotification_InitWrapper(MonoObject* self) { SetHandle(self, CreateLocalNotification()); }

void DestroyLocalHandle(void* handle)
{
    DestroyLocalNotification(static_cast<LocalNotificationHandle*>(handle));
}

// The finalizer calls this on the collector's thread: the wrapper lets go of its handle at once
// and the handle is destroyed on the main thread, which may still be reading the notification.
void LocalNotification_Destroy(MonoObject* self)
{
    if (LocalNotificationHandle* handle = Local(self))
    {
        SetHandle(self, nullptr);
        ReleaseOnMainThread(&DestroyLocalHandle, handle);
    }
}

double LocalNotification_GetFireDate(MonoObject* self) { return GetFireDate(Local(self)); }
void LocalNotification_SetFireDate(MonoObject* self, double seconds) { SetFireDate(Local(self), seconds); }
MonoString* LocalNotification_get_timeZone(MonoObject* self) { return TextOrNull(GetTimeZone(Local(self))); }
void LocalNotification_set_timeZone(MonoObject* self, MonoString* v) { SetTimeZone(Local(self), TextArgument(v).Get()); }
int LocalNotification_get_repeatInterval(MonoObject* self) { return GetRepeatInterval(Local(self)); }
void LocalNotification_set_repeatInterval(MonoObject* self, int v) { SetRepeatInterval(Local(self), v); }
int LocalNotification_get_repeatCalendar(MonoObject* self) { return GetRepeatCalendar(Local(self)); }
void LocalNotification_set_repeatCalendar(MonoObject* self, int v) { SetRepeatCalendar(Local(self), v); }
MonoString* LocalNotification_get_alertBody(MonoObject* self) { return TextOrNull(GetAlertBody(Local(self))); }
void LocalNotification_set_alertBody(MonoObject* self, MonoString* v) { SetAlertBody(Local(self), TextArgument(v).Get()); }
MonoString* LocalNotification_get_alertAction(MonoObject* self) { return TextOrNull(GetAlertAction(Local(self))); }
void LocalNotification_set_alertAction(MonoObject* self, MonoString* v) { SetAlertAction(Local(self), TextArgument(v).Get()); }
MonoBoolean LocalNotification_get_hasAction(MonoObject* self) { return GetHasAction(Local(self)); }
void LocalNotification_set_hasAction(MonoObject* self, MonoBoolean v) { SetHasAction(Local(self), v != 0); }
MonoString* LocalNotification_get_alertLaunchImage(MonoObject* self) { return TextOrNull(GetAlertLaunchImage(Local(self))); }
void LocalNotification_set_alertLaunchImage(MonoObject* self, MonoString* v) { SetAlertLaunchImage(Local(self), TextArgument(v).Get()); }
int LocalNotification_get_applicationIconBadgeNumber(MonoObject* self) { return GetBadgeNumber(Local(self)); }
void LocalNotification_set_applicationIconBadgeNumber(MonoObject* self, int v) { SetBadgeNumber(Local(self), v); }
MonoString* LocalNotification_get_soundName(MonoObject* self) { return TextOrNull(GetSoundName(Local(self))); }
void LocalNotification_set_soundName(MonoObject* self, MonoString* v) { SetSoundName(Local(self), TextArgument(v).Get()); }
MonoString* LocalNotification_get_defaultSoundName() { return TextOrNull(GetDefaultSoundName()); }

MonoObject* LocalNotification_get_userInfo(MonoObject* self)
{
    LocalNotificationHandle* handle = Local(self);
    if (handle == nullptr || !handle->notification)
        return nullptr;
    MonoObject* table = nullptr;
    ConvertUserInfoToManaged(GetLocalNotificationUserInfoValue(handle), &table);
    return table;
}

void LocalNotification_set_userInfo(MonoObject* self, MonoObject* dictionary)
{
    LocalNotificationHandle* handle = Local(self);
    Platform::PlatformValue userInfo;
    // A failed conversion leaves the notification as it was.
    if (ConvertUserInfoFromManaged(dictionary, userInfo))
        SetLocalNotificationUserInfoValue(handle, userInfo);
}

// RemoteNotification

MonoString* RemoteNotification_get_alertBody(MonoObject* self)
{
    RemoteNotificationRecord* record = Remote(self);
    return CreateScriptingStringOrEmpty(record != nullptr ? record->alertBody.c_str() : "");
}

MonoBoolean RemoteNotification_get_hasAction(MonoObject* self)
{
    RemoteNotificationRecord* record = Remote(self);
    return record != nullptr && record->hasAction;
}

int RemoteNotification_get_applicationIconBadgeNumber(MonoObject* self)
{
    RemoteNotificationRecord* record = Remote(self);
    return record != nullptr ? record->badge : 0;
}

MonoString* RemoteNotification_get_soundName(MonoObject* self)
{
    RemoteNotificationRecord* record = Remote(self);
    return CreateScriptingStringOrEmpty(record != nullptr ? record->soundName.c_str() : "");
}

MonoObject* RemoteNotification_get_userInfo(MonoObject* self)
{
    RemoteNotificationRecord* record = Remote(self);
    MonoObject* table = nullptr;
    ConvertUserInfoToManaged(record != nullptr ? record->userInfo : Platform::PlatformValue(), &table);
    return table;
}

void DeleteRemoteRecord(void* record)
{
    delete static_cast<RemoteNotificationRecord*>(record);
}

// Called by the finalizer, like LocalNotification_Destroy.
void RemoteNotification_Destroy(MonoObject* self)
{
    if (RemoteNotificationRecord* record = Remote(self))
    {
        SetHandle(self, nullptr);
        ReleaseOnMainThread(&DeleteRemoteRecord, record);
    }
}

// NotificationServices

int NotificationServices_get_localNotificationCount() { return int(GetReceivedLocalNotificationCount()); }

MonoObject* NotificationServices_GetLocalNotification(int index)
{
    if (!InRange(index, GetReceivedLocalNotificationCount()))
        return nullptr;
    return NewLocalWrapper(GetReceivedLocalNotification(size_t(index)));
}

void NotificationServices_ScheduleLocalNotification(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = RequiredLocal(notification))
        ScheduleLocalNotification(handle);
}

void NotificationServices_PresentLocalNotificationNow(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = RequiredLocal(notification))
        PresentLocalNotificationNow(handle);
}

void NotificationServices_CancelLocalNotification(MonoObject* notification)
{
    if (LocalNotificationHandle* handle = RequiredLocal(notification))
        CancelLocalNotification(handle);
}

void NotificationServices_CancelAllLocalNotifications() { CancelAllLocalNotifications(); }

MonoArray* NotificationServices_get_scheduledLocalNotifications()
{
    std::vector<LocalNotificationHandle*> copies;
    GetScheduledLocalNotifications(copies);
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("LocalNotification") : nullptr;
    MonoArray* array = klass != nullptr ? mono_array_new(mono_domain_get(), klass, copies.size()) : nullptr;
    for (size_t i = 0; i < copies.size(); ++i)
    {
        // A wrapper that cannot be made has already destroyed its copy.
        if (array == nullptr)
            DestroyLocalNotification(copies[i]);
        else if (MonoObject* wrapper = NewLocalWrapper(copies[i]))
            mono_array_setref(array, i, wrapper);
    }
    return array;
}

int NotificationServices_get_remoteNotificationCount() { return int(GetReceivedRemoteNotificationCount()); }

MonoObject* NotificationServices_GetRemoteNotification(int index)
{
    if (!InRange(index, GetReceivedRemoteNotificationCount()))
        return nullptr;
    RemoteNotificationRecord* copy = GetReceivedRemoteNotification(size_t(index));
    MonoObject* object = NewWrapper("RemoteNotification", copy);
    if (object == nullptr)
        delete copy;
    return object;
}

void NotificationServices_ClearLocalNotifications() { ClearReceivedLocalNotifications(); }
void NotificationServices_ClearRemoteNotifications() { ClearReceivedRemoteNotifications(); }
void NotificationServices_RegisterForRemoteNotificationTypes(int types) { RegisterForRemoteNotifications(types); }
void NotificationServices_UnregisterForRemoteNotifications() { UnregisterForRemoteNotifications(); }
int NotificationServices_get_enabledRemoteNotificationTypes() { return GetEnabledRemoteNotificationTypes(); }

MonoArray* NotificationServices_get_deviceToken()
{
    const uint8_t* bytes = GetDeviceTokenBytes();
    size_t length = GetDeviceTokenLength();
    if (bytes == nullptr)
        return nullptr;
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), length);
    if (array != nullptr && length > 0)
        std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes, length);
    return array;
}

MonoString* NotificationServices_get_registrationError() { return TextOrNull(GetRegistrationError()); }

struct Binding
{
    const char* name;
    const void* function;
};

#define KESTO_LOCAL(name) { "KestoEngine.LocalNotification::" #name, (const void*)&LocalNotification_##name }
#define KESTO_REMOTE(name) { "KestoEngine.RemoteNotification::" #name, (const void*)&RemoteNotification_##name }
#define KESTO_SERVICES(name) { "KestoEngine.NotificationServices::" #name, (const void*)&NotificationServices_##name }

const Binding kBindings[] = {
    KESTO_LOCAL(GetFireDate), KESTO_LOCAL(SetFireDate),
    KESTO_LOCAL(get_timeZone), KESTO_LOCAL(set_timeZone),
    KESTO_LOCAL(get_repeatInterval), KESTO_LOCAL(set_repeatInterval),
    KESTO_LOCAL(get_repeatCalendar), KESTO_LOCAL(set_repeatCalendar),
    KESTO_LOCAL(get_alertBody), KESTO_LOCAL(set_alertBody),
    KESTO_LOCAL(get_alertAction), KESTO_LOCAL(set_alertAction),
    KESTO_LOCAL(get_hasAction), KESTO_LOCAL(set_hasAction),
    KESTO_LOCAL(get_alertLaunchImage), KESTO_LOCAL(set_alertLaunchImage),
    KESTO_LOCAL(get_applicationIconBadgeNumber), KESTO_LOCAL(set_applicationIconBadgeNumber),
    KESTO_LOCAL(get_soundName), KESTO_LOCAL(set_soundName),
    KESTO_LOCAL(get_defaultSoundName),
    KESTO_LOCAL(get_userInfo), KESTO_LOCAL(set_userInfo),
    KESTO_LOCAL(Destroy), KESTO_LOCAL(InitWrapper),

    KESTO_REMOTE(get_alertBody), KESTO_REMOTE(get_hasAction), KESTO_REMOTE(get_applicationIconBadgeNumber),
    KESTO_REMOTE(get_soundName), KESTO_REMOTE(get_userInfo), KESTO_REMOTE(Destroy),

    KESTO_SERVICES(get_localNotificationCount), KESTO_SERVICES(GetLocalNotification),
    KESTO_SERVICES(ScheduleLocalNotification), KESTO_SERVICES(PresentLocalNotificationNow),
    KESTO_SERVICES(CancelLocalNotification), KESTO_SERVICES(CancelAllLocalNotifications),
    KESTO_SERVICES(get_scheduledLocalNotifications),
    KESTO_SERVICES(get_remoteNotificationCount), KESTO_SERVICES(GetRemoteNotification),
    KESTO_SERVICES(ClearLocalNotifications), KESTO_SERVICES(ClearRemoteNotifications),
    KESTO_SERVICES(RegisterForRemoteNotificationTypes), KESTO_SERVICES(UnregisterForRemoteNotifications),
    KESTO_SERVICES(get_enabledRemoteNotificationTypes), KESTO_SERVICES(get_deviceToken),
    KESTO_SERVICES(get_registrationError),
};

#undef KESTO_LOCAL
#undef KESTO_REMOTE
#undef KESTO_SERVICES
} // namespace

bool RegisterNotificationBindings()
{
    bool ok = true;
    for (const Binding& binding : kBindings)
        ok = RegisterInternalCall(binding.name, binding.function) && ok;
    return ok;
}

void AddNotificationBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
        AddInternalCallRegistration(RegisterNotificationBindings);
    s_Added = true;
}
