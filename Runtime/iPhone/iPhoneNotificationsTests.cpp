/*
 * Exercises the notification functions together with the platform layer, whose settings and
 * recorded calls the tests read and change directly. Payloads go through the parser and the
 * received list, local handles are followed from creation to destruction, and calendar indices and
 * registration state have tests of their own. The state is global, so the fixture resets it around
 * each test; handles and records come back as raw pointers that the tests must free.
 */
#include <gtest/gtest.h>

#include "Platform/Shell/PlatformSettings.h"
#include "Runtime/iPhone/iPhoneNotifications.h"

using Platform::PlatformValue;

namespace
{
// Resets on both sides: SetUp clears what earlier tests left behind, and TearDown keeps a changed
// system version or capability from reaching later ones.
class NotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        Platform::ResetPlatformSettings();
        Platform::NotificationPlatform::Get().Reset();
        ResetNotificationState();
    }
};

PlatformValue Dict(PlatformValue::Dictionary d) { return PlatformValue::MakeDictionary(std::move(d)); }
}

TEST_F(NotificationsTest, RemotePayloadsAreParsed)
{
    struct Case
    {
        const char* name;
        PlatformValue payload;
        std::string body;
        bool hasAction;
        int badge;
        std::string sound;
        // Counts 0 for both a none value and an empty dictionary; the check after the loop tells
        // the two apart for a payload with only "aps".
        size_t userInfoKeys;
    } cases[] = {
        {"plain alert", Dict({{"aps", Dict({{"alert", PlatformValue::String("Hello")}})}}), "Hello", true, 0, "", 0},
        {"dictionary alert", Dict({{"aps", Dict({{"alert", Dict({{"body", PlatformValue::String("B")},
            {"show-view", PlatformValue::Bool(false)}})}, {"badge", PlatformValue::Int(7)},
            {"sound", PlatformValue::String("ping.caf")}})}}), "B", false, 7, "ping.caf", 0},
        {"extra keys", Dict({{"aps", Dict({})}, {"level", PlatformValue::Int(3)}, {"who", PlatformValue::String("x")}}),
            "", true, 0, "", 2},
        {"badge from a double", Dict({{"aps", Dict({{"badge", PlatformValue::Double(4.9)}})}}), "", true, 4, "", 0},
        {"alert of the wrong kind", Dict({{"aps", Dict({{"alert", PlatformValue::Int(5)}, {"sound", PlatformValue::Int(1)}})}}),
            "", true, 0, "", 0},
        {"not a dictionary", PlatformValue::String("x"), "", true, 0, "", 0},
    };
    // The badge 4.9 is expected as 4, so it is truncated and not rounded. In the wrong-kind case,
    // numbers given for the alert and sound leave both texts empty.
    for (const Case& c : cases)
    {
        RemoteNotificationRecord r = ParseRemoteNotification(c.payload);
        EXPECT_EQ(c.body, r.alertBody) << c.name;
        EXPECT_EQ(c.hasAction, r.hasAction) << c.name;
        EXPECT_EQ(c.badge, r.badge) << c.name;
        EXPECT_EQ(c.sound, r.soundName) << c.name;
        EXPECT_EQ(c.userInfoKeys, r.userInfo.IsDictionary() ? r.userInfo.GetDictionary().size() : 0u) << c.name;
    }
    EXPECT_TRUE(ParseRemoteNotification(cases[0].payload).userInfo.IsNone()) << "only aps: no user info";

    OnRemoteNotificationReceived(cases[1].payload);
    OnRemoteNotificationReceived(cases[2].payload);
    ASSERT_EQ(2u, GetReceivedRemoteNotificationCount());
    // Index 1 is the second delivery, the "extra keys" payload, hence the level of 3 below. The
    // unique_ptr frees the copy.
    std::unique_ptr<RemoteNotificationRecord> copy(GetReceivedRemoteNotification(1));
    ASSERT_TRUE(copy);
    EXPECT_EQ(3, copy->userInfo.Find("level")->GetIntValue());
    EXPECT_EQ(nullptr, GetReceivedRemoteNotification(2));
    ClearReceivedRemoteNotifications();
    EXPECT_EQ(0u, GetReceivedRemoteNotificationCount());
}

TEST_F(NotificationsTest, LocalHandlesCarryTheirFieldsAndEmptyHandlesDoNothing)
{
    LocalNotificationHandle* h = CreateLocalNotification();
    SetFireDate(h, 1000.5);
    SetAlertBody(h, "Wake up");
    SetTimeZone(h, "Europe/Helsinki");
    SetBadgeNumber(h, 3);
    SetHasAction(h, false);
    SetRepeatInterval(h, 16);
    EXPECT_EQ(1000.5, GetFireDate(h));
    EXPECT_STREQ("Wake up", GetAlertBody(h));
    EXPECT_STREQ("Europe/Helsinki", GetTimeZone(h));
    EXPECT_EQ(nullptr, GetSoundName(h));
    // Null unsets the field rather than storing "", so the getter goes back to null.
    SetTimeZone(h, nullptr);
    EXPECT_EQ(nullptr, GetTimeZone(h));
    EXPECT_EQ(16, GetRepeatInterval(h));
    EXPECT_STREQ("UILocalNotificationDefaultSoundName", GetDefaultSoundName());

    ScheduleLocalNotification(h);
    std::vector<LocalNotificationHandle*> scheduled;
    GetScheduledLocalNotifications(scheduled);
    ASSERT_EQ(1u, scheduled.size());
    SetAlertBody(scheduled[0], "changed copy");
    EXPECT_STREQ("Wake up", GetAlertBody(h)) << "the list holds copies";
    // Must come before the next GetScheduledLocalNotifications, which clears the vector without
    // deleting the handles in it.
    DestroyLocalNotification(scheduled[0]);
    CancelLocalNotification(h);
    GetScheduledLocalNotifications(scheduled);
    EXPECT_TRUE(scheduled.empty());

    OnLocalNotificationReceived(*h->notification);
    ASSERT_EQ(1u, GetReceivedLocalNotificationCount());
    LocalNotificationHandle* received = GetReceivedLocalNotification(0);
    EXPECT_EQ(3, GetBadgeNumber(received));
    EXPECT_FALSE(GetHasAction(received));
    DestroyLocalNotification(received);
    EXPECT_EQ(nullptr, GetReceivedLocalNotification(1));
    ClearReceivedLocalNotifications();
    EXPECT_EQ(0u, GetReceivedLocalNotificationCount());
    DestroyLocalNotification(h);

    // With this capability set, new handles are expected to carry no notification, so the setters
    // below have nothing to write to and the getters answer their fallbacks.
    Platform::GetPlatformSettings().capabilities["NoLocalNotifications"] = true;
    LocalNotificationHandle* empty = CreateLocalNotification();
    SetAlertBody(empty, "ignored");
    SetFireDate(empty, 5);
    SetRepeatCalendar(empty, 3);
    EXPECT_EQ(nullptr, GetAlertBody(empty));
    EXPECT_EQ(0.0, GetFireDate(empty));
    EXPECT_FALSE(GetHasAction(empty));
    EXPECT_EQ(nullptr, GetDefaultSoundName());
    // The earlier notification was cancelled, so the list stays empty only if scheduling an empty
    // handle adds nothing.
    ScheduleLocalNotification(empty);
    EXPECT_TRUE(Platform::NotificationPlatform::Get().scheduled.empty());
    DestroyLocalNotification(empty);
}

TEST_F(NotificationsTest, RepeatCalendarIndices)
{
    LocalNotificationHandle* h = CreateLocalNotification();
    EXPECT_EQ(0, GetRepeatCalendar(h)) << "the current calendar is gregorian";
    // Counting from 0, index 8 is "persian".
    SetRepeatCalendar(h, 8);
    EXPECT_EQ(8, GetRepeatCalendar(h));
    EXPECT_EQ("persian", h->notification->repeatCalendar);
    // 11 is one past the last index and -1 is below the first; both must leave 8 in place.
    SetRepeatCalendar(h, 11);
    SetRepeatCalendar(h, -1);
    EXPECT_EQ(8, GetRepeatCalendar(h));
    // Written straight into the notification, because SetRepeatCalendar can store only identifiers
    // from the table.
    h->notification->repeatCalendar = "coptic";
    EXPECT_EQ(0, GetRepeatCalendar(h)) << "unknown identifiers read as 0";

    // The lookups above already built the table with the later calendars; without this reset the
    // new system version would go unnoticed.
    ResetNotificationState();
    Platform::GetPlatformSettings().systemVersion = "3.2";
    h->notification->repeatCalendar = "";
    // Index 9 passes the range check of 0 to 10, but the table now has 7 entries, so no identifier
    // is found.
    SetRepeatCalendar(h, 9);
    EXPECT_EQ("", h->notification->repeatCalendar) << "no Indian calendar before 4.0";
    // 6 is the last index available below 4.0.
    SetRepeatCalendar(h, 6);
    EXPECT_EQ(6, GetRepeatCalendar(h));
    DestroyLocalNotification(h);
}

TEST_F(NotificationsTest, RemoteRegistrationStateResetsWithEveryCall)
{
    EXPECT_EQ(nullptr, GetDeviceTokenBytes());
    OnDeviceTokenReceived({1, 2, 3, 4});
    ASSERT_EQ(4u, GetDeviceTokenLength());
    EXPECT_EQ(3, GetDeviceTokenBytes()[2]);
    // The token is still held at this point, so the registration below has both a token and an
    // error to clear.
    OnRegistrationFailed(nullptr);
    EXPECT_STREQ("unknown error", GetRegistrationError());
    RegisterForRemoteNotifications(7);
    EXPECT_EQ(0u, GetDeviceTokenLength());
    EXPECT_EQ(nullptr, GetRegistrationError());
    EXPECT_EQ(7, Platform::NotificationPlatform::Get().requestedRemoteTypes);
    OnRegistrationFailed("no network");
    EXPECT_STREQ("no network", GetRegistrationError());
    UnregisterForRemoteNotifications();
    EXPECT_EQ(nullptr, GetRegistrationError());
    EXPECT_EQ(1, Platform::NotificationPlatform::Get().unregisterCalls);
}
