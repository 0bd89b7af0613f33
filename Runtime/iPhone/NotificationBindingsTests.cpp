#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include "Platform/Shell/NotificationPlatform.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/iPhone/NotificationBindings.h"
#include "Runtime/iPhone/UserInfoConversion.h"
#include "Runtime/iPhone/iPhoneNotifications.h"

using Platform::PlatformValue;

namespace
{
// What the simulated platform holds, as text the managed tests compare.
std::string Describe(const PlatformValue& v)
{
    char number[64];
    switch (v.GetType())
    {
    case PlatformValue::Type::kNone: return "none";
    case PlatformValue::Type::kString: return "\"" + v.GetString() + "\"";
    case PlatformValue::Type::kData:
    {
        std::string text = "data(";
        for (size_t i = 0; i < v.GetData().size(); ++i)
            text += (i ? "," : "") + std::to_string(v.GetData()[i]);
        return text + ")";
    }
    case PlatformValue::Type::kDate:
        std::snprintf(number, sizeof(number), "date(%.3f)", v.GetDate());
        return number;
    case PlatformValue::Type::kNumber:
        if (v.IsIntegral())
            std::snprintf(number, sizeof(number), "%s:%lld", v.GetObjCType(), (long long)v.GetInt64Value());
        else
            std::snprintf(number, sizeof(number), "%s:%g", v.GetObjCType(), v.GetDoubleValue());
        return number;
    case PlatformValue::Type::kArray:
    {
        std::string text = "[";
        for (size_t i = 0; i < v.GetArray().size(); ++i)
            text += (i ? "," : "") + Describe(v.GetArray()[i]);
        return text + "]";
    }
    case PlatformValue::Type::kDictionary:
    {
        std::string text = "{";
        bool first = true;
        for (const auto& entry : v.GetDictionary())
        {
            text += (first ? "" : ",") + entry.first + "=" + Describe(entry.second);
            first = false;
        }
        return text + "}";
    }
    }
    return "?";
}

LocalNotificationHandle* HandleOf(MonoObject* notification)
{
    if (notification == nullptr)
        return nullptr;
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(notification), "m_Ptr");
    void* value = nullptr;
    mono_field_get_value(notification, field, &value);
    return static_cast<LocalNotificationHandle*>(value);
}

void Probe_Reset(MonoBoolean hasLocalNotifications, MonoString* systemVersion)
{
    Platform::ResetPlatformSettings();
    Platform::GetPlatformSettings().capabilities["NoLocalNotifications"] = !hasLocalNotifications;
    if (systemVersion != nullptr)
        Platform::GetPlatformSettings().systemVersion = ToStdString(ScriptingStringToStdString(systemVersion));
    Platform::NotificationPlatform::Get().Reset();
    ResetNotificationState();
    BuildCalendarTable();
}

void Probe_DeliverLocal(MonoObject* notification)
{
    LocalNotificationHandle* handle = HandleOf(notification);
    if (handle != nullptr && handle->notification)
        OnLocalNotificationReceived(*handle->notification);
}

void Probe_DeliverRemote(MonoObject* payload)
{
    PlatformValue value;
    if (ConvertUserInfoFromManaged(payload, value))
        OnRemoteNotificationReceived(value);
}

void Probe_DeliverToken(MonoArray* token)
{
    std::vector<uint8_t> bytes;
    for (uintptr_t i = 0; token != nullptr && i < mono_array_length(token); ++i)
        bytes.push_back(mono_array_get(token, uint8_t, i));
    OnDeviceTokenReceived(bytes);
}

void Probe_FailRegistration(MonoString* description)
{
    std::string text = description != nullptr ? ToStdString(ScriptingStringToStdString(description)) : std::string();
    OnRegistrationFailed(description != nullptr ? text.c_str() : nullptr);
}

MonoString* Probe_DescribeUserInfo(MonoObject* notification)
{
    LocalNotificationHandle* handle = HandleOf(notification);
    return CreateScriptingStringOrEmpty(Describe(GetLocalNotificationUserInfoValue(handle)).c_str());
}

void Probe_SetUserInfoDate(MonoObject* notification, double seconds)
{
    SetLocalNotificationUserInfoValue(HandleOf(notification), PlatformValue::MakeDictionary({{"when", PlatformValue::Date(seconds)}}));
}

int Probe_ScheduledCount() { return int(Platform::NotificationPlatform::Get().scheduled.size()); }
int Probe_PresentedCount() { return int(Platform::NotificationPlatform::Get().presented.size()); }
int Probe_RequestedTypes() { return Platform::NotificationPlatform::Get().requestedRemoteTypes; }
int Probe_RegisterCalls() { return Platform::NotificationPlatform::Get().registerCalls + 100 * Platform::NotificationPlatform::Get().unregisterCalls; }
void Probe_SetEnabledTypes(int types) { Platform::NotificationPlatform::Get().enabledRemoteTypes = types; }
void Probe_SetCurrentCalendar(MonoString* id) { Platform::NotificationPlatform::Get().currentCalendar = ToStdString(ScriptingStringToStdString(id)); }
void Probe_SetRepeatCalendarIdentifier(MonoObject* notification, MonoString* id)
{
    if (LocalNotificationHandle* handle = HandleOf(notification))
        handle->notification->repeatCalendar = ToStdString(ScriptingStringToStdString(id));
}

bool RegisterProbe()
{
    const char* const prefix = "KestoEngineTests.NotificationPlatformProbe::";
    struct { const char* name; const void* function; } calls[] = {
        {"Reset", (const void*)&Probe_Reset},
        {"DeliverLocal", (const void*)&Probe_DeliverLocal},
        {"DeliverRemote", (const void*)&Probe_DeliverRemote},
        {"DeliverToken", (const void*)&Probe_DeliverToken},
        {"FailRegistration", (const void*)&Probe_FailRegistration},
        {"DescribeUserInfo", (const void*)&Probe_DescribeUserInfo},
        {"SetUserInfoDate", (const void*)&Probe_SetUserInfoDate},
        {"ScheduledCount", (const void*)&Probe_ScheduledCount},
        {"PresentedCount", (const void*)&Probe_PresentedCount},
        {"RequestedTypes", (const void*)&Probe_RequestedTypes},
        {"RegisterCalls", (const void*)&Probe_RegisterCalls},
        {"SetEnabledTypes", (const void*)&Probe_SetEnabledTypes},
        {"SetCurrentCalendar", (const void*)&Probe_SetCurrentCalendar},
        {"SetRepeatCalendarIdentifier", (const void*)&Probe_SetRepeatCalendarIdentifier},
    };
    bool ok = true;
    for (const auto& call : calls)
        ok = RegisterInternalCall((std::string(prefix) + call.name).c_str(), call.function) && ok;
    return ok;
}

// Added before the runtime starts.
const bool s_Registered = (AddNotificationBindingsRegistration(), AddInternalCallRegistration(RegisterProbe), true);
} // namespace

KESTO_MANAGED_TEST_CLASS(LocalNotificationTests)
KESTO_MANAGED_TEST_CLASS(NotificationServicesTests)
KESTO_MANAGED_TEST_CLASS(UserInfoConversionTests)
