using System;
using System.Reflection;
using System.Runtime.CompilerServices;
using KestoEngine;
using KestoEngine.SocialPlatforms;
using KestoEngine.SocialPlatforms.GameCenter;
using KestoEngine.SocialPlatforms.Impl;
using Range = KestoEngine.SocialPlatforms.Range;

namespace KestoEngineTests
{
    // The simulated game service (registered by the shell's test executable).
    public static class GameCenterService
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Reset(string systemVersion, bool gameKit);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPlayer(string alias, string playerID, bool underage);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetErrors(string authenticate, string achievements, string descriptions, string report, string scores);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddPlayer(string alias, string playerID, bool isFriend, int photoSize);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddAchievement(string identifier, double percent, bool hidden, double date);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddDescription(string identifier, string title, string achieved, string unachieved, bool hidden,
            int points, bool imageFails);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddScore(string category, long value, double date, string formatted, string playerID, int rank);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetLeaderboard(uint maxRange, string title, bool withLocalScore, long localValue);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int RunCompletions();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int QueuedCallbacks();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void NextFrame();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string Requests();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string ScreenEvents();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CloseScreen();

        // A fresh service and platform state with Game Center as the active backend.
        public static GameCenterPlatform Start(string systemVersion = "7.0")
        {
            Reset(systemVersion, true);
            foreach (FieldInfo field in typeof(GameCenterPlatform).GetFields(BindingFlags.NonPublic | BindingFlags.Static))
            {
                if (typeof(Delegate).IsAssignableFrom(field.FieldType) || field.Name == "m_LocalUser")
                    field.SetValue(null, null);
            }
            Static<System.Collections.Generic.List<GcLeaderboard>>("m_GcBoards").Clear();
            GameCenterPlatform platform = new GameCenterPlatform();
            SocialFacade.Active = platform;
            return platform;
        }

        // Completions on worker threads, then one queued callback per frame; the frames used.
        public static int Settle()
        {
            int frames = 0;
            while (RunCompletions() > 0 || QueuedCallbacks() > 0)
            {
                while (QueuedCallbacks() > 0)
                {
                    NextFrame();
                    ++frames;
                }
            }
            return frames;
        }

        public static void Authenticate(string alias, string id)
        {
            SetPlayer(alias, id, false);
            bool result = false;
            SocialFacade.localPlayer.Authenticate(ok => result = ok);
            Settle();
            Check.True(result, "authenticated");
        }

        public static object Entry(string name, params object[] args)
        {
            MethodInfo method = typeof(GameCenterPlatform).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Static);
            Check.True(method != null, name);
            try
            {
                return method.Invoke(null, args);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public static Texture2D UserImage()
        {
            return (Texture2D)Entry("Internal_UserImage");
        }

        public static T Static<T>(string name)
        {
            return (T)typeof(GameCenterPlatform).GetField(name, BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
        }
    }

    public class GameCenterPlatformTests
    {
        public static void TestAuthenticationArrivesQueuedAndFillsTheLocalPlayer()
        {
            try
            {
                GameCenterService.Start();
                GameCenterService.SetPlayer("Alice \u00e9", "G:1", true);
                Texture2D placeholder = GameCenterService.UserImage();
                Check.Equal(76, placeholder.width, "a 76 x 76 placeholder");
                Check.Equal(76, placeholder.height, "square");
                Check.True(object.ReferenceEquals(placeholder, GameCenterService.UserImage()), "the same cached object later");
                int answers = 0;
                bool result = false;
                ILocalUserProfile local = SocialFacade.localPlayer;
                Check.Equal("0", local.userID, "not yet filled");
                local.Authenticate(ok => { result = ok; ++answers; });
                Check.Equal(0, answers, "not at once");
                GameCenterService.RunCompletions();
                Check.Equal(0, answers, "queued by the worker");
                Check.Equal(1, GameCenterService.QueuedCallbacks(), "one entry");
                GameCenterService.NextFrame();
                Check.True(result && answers == 1, "true on the next frame");
                Check.Equal("Alice \u00e9", local.userName, "name");
                Check.Equal("G:1", local.userID, "id");
                Check.True(local.authenticated && local.underage, "flags");
                Check.Equal(96, local.image.width, "the photo");
                Check.True(object.ReferenceEquals(local.image, GameCenterService.UserImage()), "the stored photo");

                local.Authenticate(ok => { result = ok; ++answers; });
                Check.Equal(2, answers, "the second time at once");
                Check.Equal(0, GameCenterService.QueuedCallbacks(), "nothing queued");

                GameCenterService.Start("4.0");
                result = true;
                SocialFacade.localPlayer.Authenticate(ok => result = ok);
                Check.False(result, "unsupported: false at once");
                Check.Equal("", SocialFacade.localPlayer.userName, "a missing name is empty, not null");

                GameCenterService.Start();
                GameCenterService.SetErrors("cancelled", null, null, null, null);
                result = true;
                SocialFacade.localPlayer.Authenticate(ok => result = ok);
                GameCenterService.Settle();
                Check.False(result, "refused");
                Check.False(SocialFacade.localPlayer.authenticated, "not authenticated");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestLocalPlayerRefreshesOnlyWhileItHasTheDefaultID()
        {
            try
            {
                GameCenterService.Start();
                GameCenterService.Authenticate("Alice", "G:1");
                FieldInfo field = typeof(GameCenterPlatform).GetField("m_LocalUser", BindingFlags.NonPublic | BindingFlags.Static);
                field.SetValue(null, null);
                Check.Equal("G:1", SocialFacade.localPlayer.userID, "a new profile on an authenticated device is refreshed");
                GameCenterService.SetPlayer("Renamed", "G:9", false);
                Check.Equal("G:1", SocialFacade.localPlayer.userID, "not again once filled");

                bool result = true;
                SocialFacade.localPlayer.Authenticate(ok => result = ok);
                GameCenterService.Entry("AuthenticateCallbackWrapper", 2);
                Check.False(result, "2 reports false");
                Check.Equal("G:9", SocialFacade.localPlayer.userID, "refreshed by the callback");

                GameCenterService.Start();
                GameCenterService.Authenticate("Alice", "G:1");
                typeof(GameCenterPlatform).GetField("s_AuthenticateCallback", BindingFlags.NonPublic | BindingFlags.Static).SetValue(null, null);
                GameCenterService.SetPlayer("Other", "G:2", false);
                GameCenterService.Entry("AuthenticateCallbackWrapper", 1);
                Check.Equal("G:1", SocialFacade.localPlayer.userID, "no callback stored: no refresh");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestFriendsAndUsersFillProfilesWithImages()
        {
            try
            {
                GameCenterService.Start();
                bool result = true;
                SocialFacade.localPlayer.LoadFriends(ok => result = ok);
                Check.False(result, "not authenticated: false at once");

                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.AddPlayer("Bob", "G:2", true, 64);
                GameCenterService.AddPlayer("Carol", "G:3", true, 0);
                GameCenterService.AddPlayer("Dan", "G:4", false, 32);
                result = false;
                SocialFacade.localPlayer.LoadFriends(ok => result = ok);
                int frames = GameCenterService.Settle();
                Check.True(result, "friends loaded");
                Check.Equal(1, frames, "one queued trigger");
                IUserProfile[] friends = SocialFacade.localPlayer.friends;
                Check.Equal(2, friends.Length, "two friends");
                Check.Equal("Bob", friends[0].userName, "name");
                Check.Equal("G:3", friends[1].userID, "id");
                Check.True(friends[0].isFriend && friends[1].isFriend, "friend flag");
                Check.Equal(PlayerState.Offline, friends[0].state, "state 3");
                Check.Equal(64, friends[0].image.width, "photo");
                Check.True(friends[1].image == null, "no photo");

                IUserProfile[] users = null;
                SocialFacade.LoadUsers(new string[] { "G:4", "G:404", null }, u => users = u);
                GameCenterService.Settle();
                Check.Equal(1, users.Length, "found players only");
                Check.Equal("Dan", users[0].userName, "user");
                Check.False(users[0].isFriend, "not a friend");

                SocialFacade.LoadUsers(new string[0], u => users = u);
                GameCenterService.Settle();
                Check.Equal(0, users.Length, "an empty list is asked and answered");

                // Before 5.0 the records carry blank images.
                GameCenterService.Start("4.3");
                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.AddPlayer("Bob", "G:2", true, 64);
                SocialFacade.localPlayer.LoadFriends(ok => result = ok);
                GameCenterService.Settle();
                Check.Equal(76, SocialFacade.localPlayer.friends[0].image.width, "blank image in the record");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestAchievementsLoadAndProgressFollowsTheCache()
        {
            try
            {
                GameCenterService.Start();
                IAchievement[] loaded = null;
                SocialFacade.LoadAchievements(a => loaded = a);
                Check.Equal(0, loaded.Length, "not authenticated: empty at once");
                Check.Equal(1, LogProbe.Count("You must authenticate"), "logged");

                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.AddAchievement("A1", 100.0, false, 86400.9);
                GameCenterService.AddAchievement("A2", 60.0, true, 0.0);
                loaded = null;
                SocialFacade.LoadAchievements(a => loaded = a);
                GameCenterService.RunCompletions();
                Check.True(loaded != null, "delivered at once by the completion");
                Check.Equal(2, loaded.Length, "two");
                Check.Equal("A1", loaded[0].identifier, "identifier");
                Check.True(loaded[0].completed && !loaded[0].hidden, "completed");
                Check.Equal(new DateTime(1970, 1, 2), loaded[0].lastReportedDate, "date truncated");
                Check.Equal(60.0, loaded[1].percentComplete, "percent");
                Check.True(!loaded[1].completed && loaded[1].hidden, "hidden");

                bool result = true;
                SocialFacade.ReportProgress("A2", 50.0, ok => result = ok);
                Check.Equal(1, GameCenterService.Settle(), "queued");
                Check.False(result, "not above the cached percent");
                SocialFacade.ReportProgress("A1", 100.0, ok => result = ok);
                GameCenterService.Settle();
                Check.False(result, "already complete");
                SocialFacade.ReportProgress("A2", 80.0, ok => result = ok);
                GameCenterService.Settle();
                Check.True(result, "reported");
                GameCenterPlatform.ShowDefaultAchievementBanner(true);
                IAchievement fresh = SocialFacade.CreateAchievement();
                fresh.identifier = "A3";
                fresh.percentComplete = 10.0;
                fresh.ReportProgress(ok => result = ok);
                GameCenterService.Settle();
                Check.True(result, "a new achievement");
                Check.Equal("progress A2 80;progress A3 10 banner;", GameCenterService.Requests(), "sent");

                GameCenterService.SetErrors(null, null, null, "offline", null);
                SocialFacade.ReportProgress("A3", 20.0, ok => result = ok);
                GameCenterService.Settle();
                Check.False(result, "a failed report");

                // No cache yet and the cache load fails: the answer still arrives.
                GameCenterService.Start();
                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.SetErrors(null, "offline", null, null, null);
                result = true;
                SocialFacade.ReportProgress("A1", 50.0, ok => result = ok);
                Check.Equal(1, GameCenterService.Settle(), "answered");
                Check.False(result, "false");

                loaded = null;
                SocialFacade.LoadAchievements(a => loaded = a);
                GameCenterService.Settle();
                Check.Equal(0, loaded.Length, "a failed load gives an empty array");

                bool reset = false;
                GameCenterPlatform.ResetAllAchievements(ok => reset = ok);
                GameCenterService.Settle();
                Check.True(reset, "reset");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestDescriptionsArriveWithTheirImages()
        {
            try
            {
                GameCenterService.Start();
                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.AddDescription("D1", "First", "got it", "get it", false, 10, false);
                GameCenterService.AddDescription("D2", "Second", "", "", true, 20, true);
                GameCenterService.AddDescription("D3", "Third", "x", "y", false, 30, false);
                IAchievementDescription[] descriptions = null;
                SocialFacade.LoadAchievementDescriptions(d => descriptions = d);
                Check.Equal(1, GameCenterService.Settle(), "one trigger");
                Check.Equal(3, descriptions.Length, "three");
                Check.Equal("First", descriptions[0].title, "title");
                Check.Equal("got it", descriptions[0].achievedDescription, "achieved");
                Check.Equal("get it", descriptions[0].unachievedDescription, "unachieved");
                Check.Equal("D2", descriptions[1].identifier, "identifier");
                Check.True(descriptions[1].hidden && !descriptions[0].hidden, "hidden");
                Check.Equal(30, descriptions[2].points, "points");
                Check.True(descriptions[0].image != null && descriptions[2].image != null, "images");
                Check.Equal(64, descriptions[2].image.width, "image size");
                Check.True(descriptions[1].image == null, "the failed image");

                // The same size keeps the array (and its old entries); another size drops them.
                AchievementInfo[] cache = GameCenterService.Static<AchievementInfo[]>("s_AchievementDescriptions");
                GameCenterService.Entry("ClearAchievementDescriptions", 3);
                Check.True(object.ReferenceEquals(cache, GameCenterService.Static<AchievementInfo[]>("s_AchievementDescriptions")), "kept");
                Check.Equal("First", cache[0].title, "old entries stay");
                GameCenterService.Entry("ClearAchievementDescriptions", 2);
                Check.True(GameCenterService.Static<AchievementInfo[]>("s_AchievementDescriptions")[0] == null, "dropped");
                Check.Throws<IndexOutOfRangeException>(() => GameCenterService.Entry("SetAchievementDescription",
                    new GcAchievementDescriptionData(), 5), "a record outside raises");
                GameCenterService.Entry("SetAchievementDescriptionImage", null, 5);
                Check.Equal(1, LogProbe.Count("out of range"), "an image outside is logged");

                GameCenterService.SetErrors(null, null, "offline", null, null);
                descriptions = null;
                SocialFacade.LoadAchievementDescriptions(d => descriptions = d);
                Check.Equal(2, GameCenterService.Settle(), "clear and trigger queued");
                Check.Equal(0, descriptions.Length, "empty");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestScoresReportAndLoad()
        {
            try
            {
                GameCenterService.Start();
                bool result = true;
                SocialFacade.ReportScore(5, "board", ok => result = ok);
                Check.False(result, "not authenticated");

                GameCenterService.Authenticate("Alice", "G:1");
                SocialFacade.ReportScore(4294967296L + 5, "board", ok => result = ok);
                GameCenterService.Settle();
                Check.True(result, "reported");
                Check.Equal("score board 4294967301;", GameCenterService.Requests(), "sent whole");

                GameCenterService.AddScore("board", 4294967295L, 86400.0, "big", "G:2", 1);
                GameCenterService.AddScore("board", -7, 0.0, "", "", 2);
                IScore[] scores = null;
                SocialFacade.LoadScores("board", s => scores = s);
                GameCenterService.RunCompletions();
                Check.True(scores != null, "at once");
                Check.Equal(2, scores.Length, "two");
                Check.Equal(4294967295L, scores[0].value, "value");
                Check.Equal("big", scores[0].formattedValue, "formatted");
                Check.Equal("G:2", scores[0].playerID, "player");
                Check.Equal("board", scores[0].category, "category");
                Check.Equal(1, scores[0].rank, "rank");
                Check.Equal(new DateTime(1970, 1, 2), scores[0].date, "date");
                Check.Equal(-7L, scores[1].value, "negative value");
                Check.Equal("", scores[1].playerID, "empty, not null");
                Check.True(GameCenterService.Requests().Contains("board board 1+1 p0 t2;"), "all time, range (1, 1)");

                GameCenterService.SetErrors(null, null, null, null, "offline");
                scores = null;
                SocialFacade.LoadScores("board", s => scores = s);
                GameCenterService.Settle();
                Check.Equal(0, scores.Length, "a failed load gives an empty array");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestLeaderboardsFillTheirBoards()
        {
            try
            {
                GameCenterService.Start();
                GameCenterService.Authenticate("Alice", "G:1");
                GameCenterService.AddScore("board", 900, 0.0, "900", "G:2", 5);
                GameCenterService.SetLeaderboard(3000000000u, "Best", true, 77);

                IScoreBoard board = SocialFacade.CreateScoreBoard();
                board.category = "board";
                board.range = new Range(5, 20);
                board.timeScope = TimeScope.Week;
                board.playerScope = PlayerScope.FriendsOnly;
                IScoreBoard other = SocialFacade.CreateScoreBoard();
                other.category = "other";
                bool result = false;
                board.LoadScores(ok => result = ok);
                Check.True(board.loading, "loading until the completion");
                Check.False(other.loading, "a board never asked");
                GameCenterService.RunCompletions();
                Check.False(board.loading, "done");
                Check.Equal(1, board.scores.Length, "filled at once");
                Check.Equal(900L, board.scores[0].value, "score");
                Check.Equal(77L, board.localPlayerScore.value, "local score");
                Check.Equal("G:1", board.localPlayerScore.playerID, "local player");
                Check.Equal(3000000000u, board.maxRange, "unsigned range");
                Check.Equal("Best", board.title, "title");
                Check.False(result, "the answer is queued");
                GameCenterService.Settle();
                Check.True(result, "the queued answer");
                Check.True(GameCenterService.Requests().Contains("board board 5+20 p1 t1;"), "range and scopes");

                other.LoadScores(ok => { });
                Check.True(other.loading, "the second request");
                Check.Equal(2, GameCenterService.Static<System.Collections.Generic.List<GcLeaderboard>>("m_GcBoards").Count, "two requests");
                GameCenterService.Settle();

                ScoreBoard filtered = new ScoreBoard();
                filtered.category = "board";
                filtered.range = new Range(40, 2);
                filtered.SetPlayerFilter(new string[] { "G:2", "G:3" });
                filtered.LoadScores(ok => result = ok);
                GameCenterService.Settle();
                Check.True(GameCenterService.Requests().Contains("board board 1+10 p0 t2 G:2 G:3;"), "users: always (1, 10)");

                GameCenterService.SetErrors(null, null, null, null, "offline");
                result = true;
                board.LoadScores(ok => result = ok);
                GameCenterService.Settle();
                Check.False(result, "a failed load");
                Check.Throws<InvalidCastException>(() => SocialFacade.Active.IsLoading(new OtherBoard()), "another implementation");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestProfileArrayEntryPoints()
        {
            try
            {
                GameCenterService.Start();
                GameCenterService.Entry("ClearFriends", 7);
                PlayerProfile[] friends = GameCenterService.Static<PlayerProfile[]>("s_FriendsProfiles");
                GameCenterService.Entry("ClearFriends", 7);
                Check.True(object.ReferenceEquals(friends, GameCenterService.Static<PlayerProfile[]>("s_FriendsProfiles")), "same size kept");
                GameCenterService.Entry("SetFriendImage", null, -1);
                Check.Equal(1, LogProbe.Count("image not stored"), "first message");
                Check.Equal(1, LogProbe.Count("Profile image dropped"), "second message");
                Check.True(friends[0] == null, "nothing changed");
                GameCenterService.Entry("SetFriendImage", null, 0);
                Check.Equal(1, LogProbe.Count("not filled, image not stored"), "an entry not filled takes no image");
                GameCenterService.Entry("ClearUsers", 2);
                Check.Equal(2, GameCenterService.Static<PlayerProfile[]>("s_UsersProfiles").Length, "resized");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestScreensAreShownAndDismissed()
        {
            try
            {
                GameCenterService.Start();
                SocialFacade.ShowAchievementsUI();
                Check.Equal("present achievements animated;", GameCenterService.ScreenEvents(), "shown modally");
                SocialFacade.ShowLeaderboardUI();
                Check.Equal("present achievements animated;", GameCenterService.ScreenEvents(), "one screen at a time");
                Check.True(GameCenterService.CloseScreen(), "closed by the player");
                Check.False(GameCenterService.CloseScreen(), "nothing left to close");
                SocialFacade.ShowLeaderboardUI();
                GameCenterService.CloseScreen();
                GameCenterPlatform.ShowSpecificLeaderboardUI("board", TimeScope.Today);
                GameCenterService.CloseScreen();
                Check.Equal("present achievements animated;dismiss animated;present leaderboard animated;dismiss animated;" +
                    "present leaderboard board 0 animated;dismiss animated;", GameCenterService.ScreenEvents(), "events");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        class OtherBoard : IScoreBoard
        {
            public void LoadScores(Action<bool> callback) {}
            public bool loading { get { return false; } }
            public string category { get; set; }
            public PlayerScope playerScope { get; set; }
            public Range range { get; set; }
            public TimeScope timeScope { get; set; }
            public IScore localPlayerScore { get { return null; } }
            public uint maxRange { get { return 0; } }
            public IScore[] scores { get { return null; } }
            public string title { get { return null; } }
        }
    }
}
