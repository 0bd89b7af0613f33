using System;
using KestoEngine.SocialPlatforms;
using KestoEngine.SocialPlatforms.GameCenter;
using KestoEngine.SocialPlatforms.Impl;
using KestoEngineTests;

namespace KestoEngineTests
{
    public class GcLeaderboardTests
    {
        static GcScoreData Data(string player, long value, int rank)
        {
            GcScoreData d = new GcScoreData();
            d.m_Category = "board";
            d.m_ValueLow = (int)value;
            d.m_ValueHigh = (int)(value >> 32);
            d.m_Date = 86400;
            d.m_FormattedValue = value + " pts";
            d.m_PlayerID = player;
            d.m_Rank = rank;
            return d;
        }

        public static void TestSettersFillTheBoard()
        {
            ScoreBoard board = new ScoreBoard();
            GcLeaderboard handle = new GcLeaderboard(board);
            handle.SetScores(new GcScoreData[] { Data("a", 10, 1), Data("b", 5, 2) });
            Check.Equal(2, board.scores.Length, "one score per record");
            Check.Equal("b", board.scores[1].playerID, "in order");
            Check.Equal(5L, board.scores[1].value, "value");
            Check.Equal(new DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind.Utc), board.scores[0].date, "seconds since 1970");
            handle.SetScores(new GcScoreData[0]);
            Check.True(board.scores != null && board.scores.Length == 0, "an empty array, not null");
            handle.SetLocalScore(Data("me", 7, 3));
            Check.Equal("me", board.localPlayerScore.playerID, "local score");
            handle.SetMaxRange(4000000000u);
            Check.Equal(4000000000u, board.maxRange, "unsigned range");
            handle.SetTitle("Best");
            Check.Equal("Best", board.title, "title");
            GcScoreData missing = new GcScoreData();
            Check.Equal("", missing.ToScore().playerID, "a missing id becomes empty, not null");
        }

        public static void TestWithoutABoardTheSettersDoNothingAndContainsIsByReference()
        {
            GcLeaderboard empty = new GcLeaderboard(null);
            empty.SetScores(new GcScoreData[] { Data("a", 1, 1) });
            empty.SetLocalScore(Data("a", 1, 1));
            empty.SetMaxRange(3);
            empty.SetTitle("x");
            Check.True(empty.Contains(null), "null board");

            ScoreBoard one = new ScoreBoard();
            one.category = "same";
            ScoreBoard other = new ScoreBoard();
            other.category = "same";
            GcLeaderboard handle = new GcLeaderboard(one);
            Check.True(handle.Contains(one), "its own board");
            Check.True(!handle.Contains(other), "another board with the same category is not contained");
        }

        public static void TestAHandleWithoutAQueryIsNotLoadingAndDisposesTwice()
        {
            GcLeaderboard handle = new GcLeaderboard(new ScoreBoard());
            Check.True(!handle.Loading(), "nothing loads");
            handle.Dispose();
            handle.Dispose();
            bool raised = false;
            try
            {
                GcLeaderboard none = null;
                none.Loading();
            }
            catch (NullReferenceException)
            {
                raised = true;
            }
            Check.True(raised, "a null receiver raises");
        }
    }
}
