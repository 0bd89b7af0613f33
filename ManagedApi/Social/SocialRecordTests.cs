using System;
using KestoEngine;
using KestoEngine.SocialPlatforms;
using KestoEngine.SocialPlatforms.GameCenter;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngineTests
{
    public class SocialRecordTests
    {
        public static void TestNewRecordsHaveTheirDefaults()
        {
            ScoreBoard board = new ScoreBoard();
            Check.Equal(1, board.range.from, "range from");
            Check.Equal(10, board.range.count, "range count");
            Check.Equal(TimeScope.AllTime, board.timeScope, "time scope");
            Check.Equal(PlayerScope.Global, board.playerScope, "player scope");
            Check.Equal(0, board.scores.Length, "no scores");
            Check.Equal(0, board.GetPlayerFilter().Length, "no filter");
            Check.Equal(board.category, board.title, "one default text");
            Check.Equal(board.category, board.localPlayerScore.category, "for the local score too");
            Check.Equal(0L, board.localPlayerScore.value, "local score value");

            Score score = new Score("cat", 12);
            Check.Equal(-1, score.rank, "rank");
            Check.Equal("", score.formattedValue, "formatted value");
            Check.Equal(new PlayerProfile().userID, score.playerID, "the default player id");
            Check.Equal(-1L, new Score().value, "default value");

            AchievementRecord achievement = new AchievementRecord("a", 12.5);
            Check.Equal(DateTime.MinValue, achievement.lastReportedDate, "minimum date");
            Check.False(achievement.completed || achievement.hidden, "flags clear");
            Check.Equal(0.0, new AchievementRecord().percentComplete, "default percent");

            PlayerProfile named = new PlayerProfile("Ann", "P1", true);
            Check.Equal(PlayerState.Offline, named.state, "state 3");
            Check.Equal("P1 - Ann - True - Offline", named.ToString(), "profile text");

            LocalPlayerProfile local = new LocalPlayerProfile();
            Check.Equal(0, local.friends.Length, "no friends");
            Check.False(local.authenticated || local.underage, "not authenticated");
        }

        public static void TestScoreRecordsConvertTheirTwoWordsAndDate()
        {
            GcScoreData d = new GcScoreData();
            d.m_ValueLow = -1;
            d.m_ValueHigh = 0;
            Check.Equal(4294967295L, d.ToScore().value, "low word read as unsigned");
            d.m_ValueLow = 5;
            d.m_ValueHigh = 1;
            Check.Equal(4294967296L + 5, d.ToScore().value, "high word");
            d.m_ValueLow = 0;
            d.m_ValueHigh = -1;
            Check.Equal(-4294967296L, d.ToScore().value, "negative");
            Check.Equal(new DateTime(1970, 1, 1, 0, 0, 0), d.ToScore().date, "date 0");

            GcAchievementData a = new GcAchievementData();
            a.m_Identifier = "A";
            a.m_PercentCompleted = 42.5;
            a.m_Completed = 2;
            a.m_LastReportedDate = 86400 + 61;
            AchievementRecord record = a.ToAchievementRecord();
            Check.True(record.completed && !record.hidden, "flags: not 0");
            Check.Equal(new DateTime(1970, 1, 2, 0, 1, 1), record.lastReportedDate, "seconds since 1970");
            Check.Equal(42.5, record.percentComplete, "percent");

            GcUserProfileData u = new GcUserProfileData();
            u.m_UserName = "N";
            u.m_UserID = "I";
            u.m_IsFriend = 2;
            Check.False(u.ToPlayerProfile().isFriend, "only 1 is a friend");
            u.m_IsFriend = 1;
            Check.True(u.ToPlayerProfile().isFriend, "friend");

            PlayerProfile[] array = new PlayerProfile[1];
            u.AddToProfileArray(ref array, 1);
            u.AddToProfileArray(ref array, -1);
            Check.True(array[0] == null, "outside the array: nothing stored");
            Check.Equal(2, LogProbe.Count("higher than the profile array size"), "each logged");
            u.AddToProfileArray(ref array, 0);
            Check.Equal("N", array[0].userName, "stored");

            GcAchievementDescriptionData dd = new GcAchievementDescriptionData();
            dd.m_Identifier = "D";
            dd.m_Hidden = 3;
            dd.m_Points = 20;
            AchievementInfo info = dd.ToAchievementInfo();
            Check.True(info.hidden, "hidden flag not 0");
            Check.Equal(20, info.points, "points");
        }
    }
}
