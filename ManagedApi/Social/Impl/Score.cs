using System;

namespace KestoEngine.SocialPlatforms.Impl
{
    // One leaderboard score.
    public class Score : IScore
    {
        internal const string kDefaultCategory = "unknown";

        string m_FormattedValue;
        string m_PlayerID;
        string m_Category;
        DateTime m_Date;
        int m_Rank;
        long m_Value;

        public Score() : this(kDefaultCategory, -1)
        {
        }

        public Score(string leaderboardID, long value) : this(leaderboardID, value, PlayerProfile.kDefaultUserID, DateTime.Now, "", -1)
        {
        }

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            m_Category = leaderboardID;
            m_Value = value;
            m_PlayerID = userID;
            m_Date = date;
            m_FormattedValue = formattedValue;
            m_Rank = rank;
        }

        public override string ToString()
        {
            return string.Concat(new object[] { "Rank: '", m_Rank, "' Value: '", m_Value, "' Category: '", m_Category, "' PlayerID: '",
                m_PlayerID, "' Date: '", m_Date });
        }

        public void ReportScore(Action<bool> callback)
        {
            ActiveSocialPlatform.Instance.ReportScore(m_Value, m_Category, callback);
        }

        public void SetDate(DateTime date) { m_Date = date; }
        public void SetFormattedValue(string value) { m_FormattedValue = value; }
        public void SetPlayerID(string id) { m_PlayerID = id; }
        public void SetRank(int rank) { m_Rank = rank; }

        public string category { get { return m_Category; } set { m_Category = value; } }
        public long value { get { return m_Value; } set { m_Value = value; } }
        public DateTime date { get { return m_Date; } }
        public string formattedValue { get { return m_FormattedValue; } }
        public string playerID { get { return m_PlayerID; } }
        public int rank { get { return m_Rank; } }
    }
}
