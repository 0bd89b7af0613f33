using System;
using KestoEngine;
using KestoEngine.SocialPlatforms;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngineTests
{
    public class OfflineSocialBackendTests
    {
        static OfflineSocialBackend Authenticated()
        {
            OfflineSocialBackend backend = new OfflineSocialBackend();
            SocialFacade.Active = backend;
            bool answered = false;
            SocialFacade.localPlayer.Authenticate(ok => answered = ok);
            Check.True(answered && SocialFacade.localPlayer.authenticated, "authenticated at once");
            return backend;
        }

        public static void TestRequestsBeforeAuthenticationAreRefused()
        {
            try
            {
                OfflineSocialBackend backend = new OfflineSocialBackend();
                ((LocalPlayerProfile)backend.localPlayer).SetAuthenticated(false);
                SocialFacade.Active = backend;
                bool called = false;
                SocialFacade.LoadAchievements(a => called = true);
                SocialFacade.ReportScore(1, "Leaderboard01", ok => called = true);
                Check.False(called, "no callback");
                Check.False(backend.IsLoading(new ScoreBoard()), "not loading");
                Check.Equal(3, LogProbe.Count("You must authenticate"), "each logged as an error");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestProgressReportsUpdateOrAddRecords()
        {
            try
            {
                Authenticated();
                bool result = false;
                SocialFacade.ReportProgress("Achievement01", 50.0, ok => result = ok);
                SocialFacade.ReportProgress("Achievement01", 100.0, ok => result = ok);
                IAchievement[] loaded = null;
                SocialFacade.LoadAchievements(a => loaded = a);
                Check.True(result, "reported");
                Check.Equal(1, loaded.Length, "one record");
                Check.True(loaded[0].completed, "completed at 100");
                Check.Equal(100.0, loaded[0].percentComplete, "percent");

                SocialFacade.ReportProgress("Achievement01", 60.0, ok => result = ok);
                SocialFacade.LoadAchievements(a => loaded = a);
                Check.Equal(2, loaded.Length, "a lower report adds a second record");
                Check.Equal(60.0, loaded[1].percentComplete, "at 60");

                SocialFacade.ReportProgress("Unknown", 10.0, ok => result = ok);
                Check.False(result, "unknown identifier");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestScoresAreRankedByValueAndTheArrayKeepsItsOrder()
        {
            try
            {
                Authenticated();
                IScore[] scores = null;
                SocialFacade.LoadScores("Leaderboard01", s => scores = s);
                Check.Equal(4, scores.Length, "four scores");
                long[] values = { 300, 255, 55, 10 };
                for (int i = 0; i < 4; ++i)
                {
                    Check.Equal(values[i], scores[i].value, "stored order");
                    Check.Equal(i + 1, scores[i].rank, "rank");
                }
                bool reported = false;
                SocialFacade.ReportScore(400, "Leaderboard01", ok => reported = ok);
                Check.True(reported, "reported");
                SocialFacade.LoadScores("Leaderboard01", s => scores = s);
                Check.Equal(5, scores.Length, "added");
                Check.Equal(300L, scores[0].value, "the array keeps its order");
                Check.Equal(2, scores[0].rank, "moved down");
                Check.Equal(400L, scores[4].value, "appended");
                Check.Equal(1, scores[4].rank, "the new best");
                Check.Equal("400 points", scores[4].formattedValue, "formatted");

                IScoreBoard board = SocialFacade.CreateScoreBoard();
                board.category = "Leaderboard01";
                bool loaded = false;
                board.LoadScores(ok => loaded = ok);
                Check.True(loaded && !board.loading, "filled at once");
                Check.Equal(5u, board.maxRange, "maximum range = number of scores");
                Check.Equal("High Scores", board.title, "title");
                Check.Equal(400L, board.localPlayerScore.value, "the local player's score");

                SocialFacade.LoadScores("Nope", s => scores = s);
                Check.Equal(0, scores.Length, "unknown category");
                Check.Equal(1, LogProbe.Count("Leaderboard not found"), "logged");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }

        public static void TestAuthenticatingTwiceDoublesTheSampleData()
        {
            try
            {
                OfflineSocialBackend backend = Authenticated();
                backend.Authenticate(backend.localPlayer, null);
                bool ok = false;
                SocialFacade.localPlayer.LoadFriends(r => ok = r);
                Check.True(ok, "friends loaded");
                Check.Equal(6, SocialFacade.localPlayer.friends.Length, "three friends twice");
                Check.Equal(PlayerState.Online, SocialFacade.localPlayer.friends[0].state, "friends are online");
                IUserProfile[] users = null;
                SocialFacade.LoadUsers(new string[] { "1004", "1001" }, u => users = u);
                Check.Equal(4, users.Length, "users then friends, per id");
                Check.Equal("Sam", users[0].userName, "user first");
                IAchievementDescription[] descriptions = null;
                SocialFacade.LoadAchievementDescriptions(d => descriptions = d);
                Check.Equal(6, descriptions.Length, "descriptions twice");
                Check.Equal(20, descriptions[1].points, "points");
            }
            finally
            {
                SocialFacade.Active = null;
            }
        }
    }
}
