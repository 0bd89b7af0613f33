using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine;

namespace KestoEngineTests
{
    // Drives the simulated platform behind the notification services (registered by the test
    // executable).
    public static class NotificationPlatformProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Reset(bool hasLocalNotifications, string systemVersion);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeliverLocal(LocalNotification notification);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeliverRemote(IDictionary payload);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DeliverToken(byte[] token);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void FailRegistration(string description);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string DescribeUserInfo(LocalNotification notification);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetUserInfoDate(LocalNotification notification, double seconds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ScheduledCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int PresentedCount();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RequestedTypes();
        // Register calls plus 100 per unregister call.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RegisterCalls();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetEnabledTypes(int types);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetCurrentCalendar(string identifier);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetRepeatCalendarIdentifier(LocalNotification notification, string identifier);

        public static void Reset()
        {
            Reset(true, null);
        }

        public static KestoException ThrowsInvalidType(Action action, string what)
        {
            KestoException e = Check.Throws<KestoException>(action, what);
            Check.Equal("Invalid key/value type.", e.Message, what);
            return e;
        }
    }

    public class LocalNotificationTests
    {
        const long ReferenceTicks = 631139040000000000L;

        public static void TestTextAndNumberFieldsRoundTrip()
        {
            NotificationPlatformProbe.Reset();
            LocalNotification n = new LocalNotification();
            Check.Equal(null, n.alertBody, "no alert yet");
            Check.Equal(null, n.alertAction);
            Check.Equal(null, n.alertLaunchImage);
            Check.Equal(null, n.soundName);
            Check.Equal(null, n.timeZone);
            Check.True(n.hasAction, "the platform shows the action by default");
            Check.Equal(0, n.applicationIconBadgeNumber);
            Check.Equal((CalendarUnit)0, n.repeatInterval);

            n.alertBody = "Wake up";
            n.alertAction = "Open";
            n.alertLaunchImage = "Launch.png";
            n.soundName = "";
            n.timeZone = "Europe/Helsinki";
            n.hasAction = false;
            n.applicationIconBadgeNumber = -3;
            n.repeatInterval = CalendarUnit.Week;
            Check.Equal("Wake up", n.alertBody);
            Check.Equal("Open", n.alertAction);
            Check.Equal("Launch.png", n.alertLaunchImage);
            Check.Equal("", n.soundName, "an empty text is not none");
            Check.Equal("Europe/Helsinki", n.timeZone);
            Check.False(n.hasAction);
            Check.Equal(-3, n.applicationIconBadgeNumber);
            Check.Equal(CalendarUnit.Week, n.repeatInterval);

            n.alertBody = null;
            n.soundName = null;
            n.timeZone = null;
            Check.Equal(null, n.alertBody, "null clears");
            Check.Equal(null, n.soundName);
            Check.Equal(null, n.timeZone);
            Check.True(LocalNotification.defaultSoundName != null, "the platform names its default sound");
        }

        public static void TestFireDates()
        {
            NotificationPlatformProbe.Reset();
            LocalNotification n = new LocalNotification();
            Check.Equal(ReferenceTicks, n.fireDate.Ticks, "no fire date reads back the reference date");

            n.fireDate = new DateTime(2001, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            Check.Equal(ReferenceTicks, n.fireDate.Ticks);
            object seconds = typeof(LocalNotification).GetMethod("GetFireDate", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic).Invoke(n, null);
            Check.Equal(0.0, (double)seconds, "the reference date itself is 0 s for the platform");

            DateTime later = new DateTime(2031, 7, 14, 9, 30, 15, 250, DateTimeKind.Utc);
            n.fireDate = later;
            Check.Equal(later.Ticks, n.fireDate.Ticks, "milliseconds survive the seconds as a double");

            DateTime before = new DateTime(1999, 12, 31, 23, 0, 0, DateTimeKind.Utc);
            n.fireDate = before;
            Check.Equal(before.Ticks, n.fireDate.Ticks, "dates before the reference date are negative seconds");

            DateTime local = new DateTime(2020, 2, 29, 18, 45, 0, DateTimeKind.Local);
            n.fireDate = local;
            Check.Equal(local.ToUniversalTime().Ticks, n.fireDate.Ticks, "a local time is stored as universal time");
        }

        public static void TestRepeatCalendars()
        {
            NotificationPlatformProbe.Reset();
            LocalNotification n = new LocalNotification();
            Check.Equal(CalendarIdentifier.GregorianCalendar, n.repeatCalendar, "none set: the current calendar");
            NotificationPlatformProbe.SetCurrentCalendar("japanese");
            Check.Equal(CalendarIdentifier.JapaneseCalendar, n.repeatCalendar);

            n.repeatCalendar = CalendarIdentifier.ISO8601Calendar;
            Check.Equal(CalendarIdentifier.ISO8601Calendar, n.repeatCalendar);
            n.repeatCalendar = (CalendarIdentifier)11;
            Check.Equal(CalendarIdentifier.ISO8601Calendar, n.repeatCalendar, "past the table: unchanged");
            n.repeatCalendar = (CalendarIdentifier)(-1);
            Check.Equal(CalendarIdentifier.ISO8601Calendar, n.repeatCalendar, "negative: unchanged");
            NotificationPlatformProbe.SetRepeatCalendarIdentifier(n, "coptic");
            Check.Equal(CalendarIdentifier.GregorianCalendar, n.repeatCalendar, "an identifier outside the table reads 0");

            NotificationPlatformProbe.Reset(true, "3.2");
            LocalNotification old = new LocalNotification();
            old.repeatCalendar = CalendarIdentifier.HebrewCalendar;
            old.repeatCalendar = CalendarIdentifier.PersianCalendar;
            Check.Equal(CalendarIdentifier.HebrewCalendar, old.repeatCalendar, "before 4.0 the last four calendars do not exist");
            NotificationPlatformProbe.Reset();
        }

        public static void TestWithoutPlatformNotificationsEverythingIsInert()
        {
            NotificationPlatformProbe.Reset(false, null);
            try
            {
                LocalNotification n = new LocalNotification();
                n.alertBody = "x";
                n.applicationIconBadgeNumber = 4;
                n.hasAction = true;
                n.fireDate = new DateTime(2030, 1, 1, 0, 0, 0, DateTimeKind.Utc);
                n.repeatCalendar = CalendarIdentifier.BuddhistCalendar;
                Hashtable info = new Hashtable();
                info["k"] = 1;
                n.userInfo = info;
                Check.Equal(null, n.alertBody);
                Check.Equal(0, n.applicationIconBadgeNumber);
                Check.False(n.hasAction);
                Check.Equal(ReferenceTicks, n.fireDate.Ticks);
                Check.Equal(CalendarIdentifier.GregorianCalendar, n.repeatCalendar, "the current calendar");
                Check.Equal(null, n.userInfo, "no notification: no table");
                Check.Equal(null, LocalNotification.defaultSoundName);
                NotificationServices.ScheduleLocalNotification(n);
                NotificationServices.PresentLocalNotificationNow(n);
                NotificationServices.CancelAllLocalNotifications();
                Check.Equal(0, NotificationPlatformProbe.ScheduledCount());
                Check.Equal(0, NotificationPlatformProbe.PresentedCount());
                Check.Equal(0, NotificationServices.scheduledLocalNotifications.Length, "an empty list, not null");
            }
            finally
            {
                NotificationPlatformProbe.Reset();
            }
        }

        public static void TestFinalizedWrappersReleaseTheirNotifications()
        {
            NotificationPlatformProbe.Reset();
            for (int i = 0; i < 200; ++i)
            {
                LocalNotification n = new LocalNotification();
                n.alertBody = "dropped " + i;
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            LocalNotification kept = new LocalNotification();
            kept.alertBody = "kept";
            Check.Equal("kept", kept.alertBody);
        }
    }

    public class NotificationServicesTests
    {
        static LocalNotification Make(string body)
        {
            LocalNotification n = new LocalNotification();
            n.alertBody = body;
            return n;
        }

        public static void TestScheduleListCancelAndPresent()
        {
            NotificationPlatformProbe.Reset();
            LocalNotification first = Make("first");
            first.fireDate = new DateTime(2040, 1, 1, 0, 0, 0, DateTimeKind.Utc);
            NotificationServices.ScheduleLocalNotification(first);
            NotificationServices.ScheduleLocalNotification(Make("second"));
            LocalNotification[] scheduled = NotificationServices.scheduledLocalNotifications;
            Check.Equal(2, scheduled.Length);
            Check.Equal("first", scheduled[0].alertBody, "in the platform's order");
            Check.Equal("second", scheduled[1].alertBody);
            Check.Equal(first.fireDate, scheduled[0].fireDate);

            scheduled[0].alertBody = "changed copy";
            Check.Equal("first", NotificationServices.scheduledLocalNotifications[0].alertBody, "the array holds copies");

            NotificationServices.CancelLocalNotification(first);
            scheduled = NotificationServices.scheduledLocalNotifications;
            Check.Equal(1, scheduled.Length);
            Check.Equal("second", scheduled[0].alertBody);
            NotificationServices.CancelAllLocalNotifications();
            Check.Equal(0, NotificationServices.scheduledLocalNotifications.Length);

            NotificationServices.PresentLocalNotificationNow(first);
            Check.Equal(1, NotificationPlatformProbe.PresentedCount());
            Check.Equal(0, NotificationPlatformProbe.ScheduledCount(), "presenting schedules nothing");
        }

        public static void TestNullArgumentsRaise()
        {
            Action[] calls = {
                () => NotificationServices.ScheduleLocalNotification(null),
                () => NotificationServices.PresentLocalNotificationNow(null),
                () => NotificationServices.CancelLocalNotification(null),
            };
            foreach (Action call in calls)
                Check.Equal("(null)", Check.Throws<NullReferenceException>(call).Message);
        }

        public static void TestReceivedLocalNotifications()
        {
            NotificationPlatformProbe.Reset();
            Check.Equal(0, NotificationServices.localNotifications.Length, "an empty array, not null");
            NotificationPlatformProbe.DeliverLocal(Make("one"));
            NotificationPlatformProbe.DeliverLocal(Make("two"));
            Check.Equal(2, NotificationServices.localNotificationCount);
            LocalNotification[] received = NotificationServices.localNotifications;
            Check.Equal("one", received[0].alertBody);
            Check.Equal("two", received[1].alertBody);

            LocalNotification a = NotificationServices.GetLocalNotification(1);
            LocalNotification b = NotificationServices.GetLocalNotification(1);
            Check.False(object.ReferenceEquals(a, b), "a new wrapper on every call");
            a.alertBody = "edited";
            Check.Equal("two", b.alertBody, "each wrapper holds its own copy");

            foreach (int index in new int[] { -1, 2, int.MaxValue })
                Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => NotificationServices.GetLocalNotification(index)).Message);

            NotificationServices.ClearLocalNotifications();
            Check.Equal(0, NotificationServices.localNotificationCount);
            Check.Equal("two", b.alertBody, "a fetched notification outlives the clearing");
            Check.Throws<KestoException>(() => NotificationServices.GetLocalNotification(0));
        }

        public static void TestReceivedRemoteNotifications()
        {
            NotificationPlatformProbe.Reset();
            Check.Equal(0, NotificationServices.remoteNotifications.Length);

            Hashtable plain = new Hashtable();
            plain["aps"] = new Hashtable { { "alert", "Plain text" } };
            NotificationPlatformProbe.DeliverRemote(plain);

            Hashtable full = new Hashtable();
            full["aps"] = new Hashtable {
                { "alert", new Hashtable { { "body", "Body" }, { "show-view", false } } },
                { "badge", 12 }, { "sound", "bell.caf" } };
            full["level"] = 3;
            full["who"] = "friend";
            NotificationPlatformProbe.DeliverRemote(full);

            Check.Equal(2, NotificationServices.remoteNotificationCount);
            RemoteNotification[] received = NotificationServices.remoteNotifications;
            Check.Equal("Plain text", received[0].alertBody);
            Check.True(received[0].hasAction, "a plain alert keeps the action");
            Check.Equal(0, received[0].applicationIconBadgeNumber);
            Check.Equal("", received[0].soundName, "no sound: the empty text");
            Check.Equal(0, received[0].userInfo.Count, "only aps: an empty table");
            Check.True(received[0].userInfo is Hashtable);

            RemoteNotification second = received[1];
            Check.Equal("Body", second.alertBody);
            Check.False(second.hasAction);
            Check.Equal(12, second.applicationIconBadgeNumber);
            Check.Equal("bell.caf", second.soundName);
            IDictionary info = second.userInfo;
            Check.Equal(2, info.Count);
            Check.Equal(3, (int)info["level"]);
            Check.Equal("friend", (string)info["who"]);
            Check.False(object.ReferenceEquals(info, second.userInfo), "a new table on every read");

            RemoteNotification again = NotificationServices.GetRemoteNotification(1);
            Check.False(object.ReferenceEquals(again, NotificationServices.GetRemoteNotification(1)));
            Check.Equal(second.alertBody, again.alertBody);
            Check.Equal(second.applicationIconBadgeNumber, again.applicationIconBadgeNumber);

            Check.Equal("Index out of bounds.", Check.Throws<KestoException>(() => NotificationServices.GetRemoteNotification(2)).Message);
            Check.Throws<KestoException>(() => NotificationServices.GetRemoteNotification(-1));
            NotificationServices.ClearRemoteNotifications();
            Check.Equal(0, NotificationServices.remoteNotificationCount);
            Check.Equal("Body", again.alertBody, "a fetched notification outlives the clearing");
            Check.Equal(2, again.userInfo.Count);
        }

        public static void TestRemoteRegistration()
        {
            NotificationPlatformProbe.Reset();
            Check.Equal(null, NotificationServices.deviceToken, "no token before registration: null, not empty");
            Check.Equal(null, NotificationServices.registrationError);

            NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Badge | RemoteNotificationType.Alert);
            Check.Equal(5, NotificationPlatformProbe.RequestedTypes());
            Check.Equal(null, NotificationServices.deviceToken, "until the platform delivers one");

            NotificationPlatformProbe.DeliverToken(new byte[] { 0xde, 0xad, 0x00, 0xef });
            byte[] token = NotificationServices.deviceToken;
            Check.Equal(4, token.Length);
            Check.Equal((byte)0xde, token[0]);
            Check.Equal((byte)0xef, token[3]);
            token[0] = 1;
            Check.Equal((byte)0xde, NotificationServices.deviceToken[0], "each read is a copy");

            NotificationPlatformProbe.FailRegistration("The network is down");
            Check.Equal("The network is down", NotificationServices.registrationError);
            NotificationPlatformProbe.FailRegistration(null);
            Check.Equal("unknown error", NotificationServices.registrationError);
            NotificationPlatformProbe.FailRegistration("");
            Check.Equal("unknown error", NotificationServices.registrationError);

            NotificationServices.RegisterForRemoteNotificationTypes(RemoteNotificationType.Sound);
            Check.Equal(null, NotificationServices.registrationError, "a new request clears the error");
            Check.Equal(null, NotificationServices.deviceToken, "and the token");

            NotificationPlatformProbe.FailRegistration("again");
            NotificationServices.UnregisterForRemoteNotifications();
            Check.Equal(null, NotificationServices.registrationError);
            Check.Equal(null, NotificationServices.deviceToken);
            Check.Equal(102, NotificationPlatformProbe.RegisterCalls(), "two registrations, one unregistration");

            NotificationPlatformProbe.SetEnabledTypes(3);
            Check.Equal(RemoteNotificationType.Badge | RemoteNotificationType.Sound, NotificationServices.enabledRemoteNotificationTypes);
        }
    }

    public class UserInfoConversionTests
    {
        const long ReferenceTicks = 631139040000000000L;

        static LocalNotification WithUserInfo(IDictionary info)
        {
            LocalNotification n = new LocalNotification();
            n.userInfo = info;
            return n;
        }

        public static void TestEveryValueKindRoundTrips()
        {
            NotificationPlatformProbe.Reset();
            DateTime when = new DateTime(2012, 12, 21, 11, 11, 0, DateTimeKind.Utc);
            Hashtable info = new Hashtable();
            info["text"] = "héllo";
            info["int"] = -7;
            info["long"] = 1L << 40;
            info["float"] = 1.5f;
            info["double"] = 0.25;
            info["yes"] = true;
            info["when"] = when;
            info["nested"] = new Hashtable { { "inner", 1 } };
            info["list"] = new ArrayList { 1, "two", new ArrayList { 3.5 } };
            info["bytes"] = new List<byte> { 1, 2, 255 };
            info["array"] = new byte[] { 9, 8 };
            LocalNotification n = WithUserInfo(info);

            Check.Equal("{array=data(9,8),bytes=data(1,2,255),double=d:0.25,float=f:1.5,int=i:-7,list=[i:1,\"two\",[d:3.5]],"
                + "long=q:1099511627776,nested={inner=i:1},text=\"héllo\",when=date(377781060.000),yes=c:1}",
                NotificationPlatformProbe.DescribeUserInfo(n), "the platform's values");

            IDictionary back = n.userInfo;
            Check.True(back is Hashtable, "a Hashtable");
            Check.Equal(info.Count, back.Count);
            Check.Equal("héllo", (string)back["text"]);
            Check.Equal(-7, (int)back["int"]);
            Check.Equal(1L << 40, (long)back["long"]);
            Check.Equal(1.5f, (float)back["float"]);
            Check.Equal(0.25, (double)back["double"]);
            Check.Equal(true, (bool)back["yes"]);
            Check.Equal(when.Ticks, ((DateTime)back["when"]).Ticks);
            Check.Equal(1, (int)((Hashtable)back["nested"])["inner"]);
            ArrayList list = (ArrayList)back["list"];
            Check.Equal(3, list.Count);
            Check.Equal("two", (string)list[1]);
            Check.Equal(3.5, (double)((ArrayList)list[2])[0]);
            ArrayList bytes = (ArrayList)back["bytes"];
            Check.Equal(3, bytes.Count, "data reads back as a list of bytes");
            Check.Equal((byte)255, (byte)bytes[2]);
            Check.False(object.ReferenceEquals(back, n.userInfo), "a new table on every read");
        }

        public static void TestEmptyAndNullEntries()
        {
            NotificationPlatformProbe.Reset();
            Hashtable info = new Hashtable();
            info["empty"] = new List<byte>();
            info["gone"] = null;
            info["holes"] = new ArrayList { 1, null, 2 };
            LocalNotification n = WithUserInfo(info);
            Check.Equal("{empty=[],holes=[i:1,i:2]}", NotificationPlatformProbe.DescribeUserInfo(n),
                "an empty list is an array, not data; nulls are left out");
            Check.Equal(0, ((ArrayList)n.userInfo["empty"]).Count);

            Check.Equal(0, new LocalNotification().userInfo.Count, "no user info: an empty table");
            n.userInfo = null;
            Check.Equal("none", NotificationPlatformProbe.DescribeUserInfo(n), "null clears the user info");
        }

        public static void TestGenericCollections()
        {
            NotificationPlatformProbe.Reset();
            // The generic dictionary's enumerator is a value type.
            Dictionary<string, object> info = new Dictionary<string, object>();
            info["a"] = new List<int> { 4, 5 };
            info["b"] = new SortedList { { "c", "d" } };
            LocalNotification n = WithUserInfo(info);
            Check.Equal("{a=[i:4,i:5],b={c=\"d\"}}", NotificationPlatformProbe.DescribeUserInfo(n));
        }

        public static void TestInvalidKeysAndValuesRaise()
        {
            NotificationPlatformProbe.Reset();
            Hashtable good = new Hashtable();
            good["kept"] = 1;
            LocalNotification n = WithUserInfo(good);

            object[] badValues = { new object(), (short)3, 2.5m, 'c', (uint)1, new ArrayList { (byte)1, 2 }, new ArrayList { 1, new object() } };
            foreach (object bad in badValues)
            {
                Hashtable info = new Hashtable();
                info["bad"] = bad;
                NotificationPlatformProbe.ThrowsInvalidType(() => n.userInfo = info, bad.GetType().Name);
            }
            Hashtable intKey = new Hashtable();
            intKey[1] = "x";
            NotificationPlatformProbe.ThrowsInvalidType(() => n.userInfo = intKey, "an integer key");
            Hashtable nestedKey = new Hashtable();
            nestedKey["outer"] = new Hashtable { { 2.0, "y" } };
            NotificationPlatformProbe.ThrowsInvalidType(() => n.userInfo = nestedKey, "a nested integer key");
            Check.Equal("{kept=i:1}", NotificationPlatformProbe.DescribeUserInfo(n), "a failed conversion changes nothing");

            Hashtable loop = new Hashtable();
            loop["self"] = loop;
            NotificationPlatformProbe.ThrowsInvalidType(() => n.userInfo = loop, "a table that holds itself");
            ArrayList listLoop = new ArrayList();
            listLoop.Add(listLoop);
            Hashtable holder = new Hashtable();
            holder["list"] = listLoop;
            NotificationPlatformProbe.ThrowsInvalidType(() => n.userInfo = holder, "a list that holds itself");
        }

        public static void TestDates()
        {
            NotificationPlatformProbe.Reset();
            LocalNotification n = new LocalNotification();
            NotificationPlatformProbe.SetUserInfoDate(n, 0.0);
            Check.Equal(ReferenceTicks, ((DateTime)n.userInfo["when"]).Ticks, "the reference date");
            NotificationPlatformProbe.SetUserInfoDate(n, -1.5);
            Check.Equal(ReferenceTicks - 15000000L, ((DateTime)n.userInfo["when"]).Ticks);
            NotificationPlatformProbe.SetUserInfoDate(n, 1e30);
            NotificationPlatformProbe.ThrowsInvalidType(() => { object o = n.userInfo; }, "a date past the managed range");
            NotificationPlatformProbe.SetUserInfoDate(n, double.NaN);
            NotificationPlatformProbe.ThrowsInvalidType(() => { object o = n.userInfo; }, "no date at all");

            DateTime local = new DateTime(2015, 6, 1, 12, 0, 0, DateTimeKind.Local);
            Hashtable info = new Hashtable();
            info["when"] = local;
            n.userInfo = info;
            Check.Equal(local.ToUniversalTime().Ticks, ((DateTime)n.userInfo["when"]).Ticks, "through universal time");
        }

        public static void TestLargeTablesSurviveCollections()
        {
            NotificationPlatformProbe.Reset();
            Hashtable info = new Hashtable();
            for (int i = 0; i < 5000; ++i)
                info["key" + i] = new ArrayList { "value" + i, i };
            LocalNotification n = WithUserInfo(info);
            info = null;
            GC.Collect();
            IDictionary back = n.userInfo;
            GC.Collect();
            Check.Equal(5000, back.Count);
            for (int i = 0; i < 5000; i += 499)
            {
                ArrayList entry = (ArrayList)back["key" + i];
                Check.Equal("value" + i, (string)entry[0]);
                Check.Equal(i, (int)entry[1]);
            }
        }
    }
}
