using System;

namespace KestoEngine.SocialPlatforms.Impl
{
    // A leaderboard query and its results; the active backend fills it.
    public class ScoreBoard : IScoreBoard
    {
        internal const string kDefaultText = "Invalid";

        IScore m_LocalPlayerScore;
        IScore[] m_Scores;
        string m_Title;
        string[] m_PlayerFilter;
        string m_Category;
        bool m_Loading;
        uint m_MaxRange;
        PlayerScope m_PlayerScope;
        Range m_Range;
        TimeScope m_TimeScope;

        public ScoreBoard()
        {
            m_LocalPlayerScore = new Score(kDefaultText, 0);
            m_Scores = new IScore[0];
            m_Title = kDefaultText;
            m_PlayerFilter = new string[0];
            m_Category = kDefaultText;
            m_Loading = false;
            m_MaxRange = 0;
            m_PlayerScope = PlayerScope.Global;
            m_Range = new Range(1, 10);
            m_TimeScope = TimeScope.AllTime;
        }

        public override string ToString()
        {
            return string.Concat(new object[] { "ID: '", m_Category, "' Title: '", m_Title, "' Loading: '", m_Loading, "' Range: [",
                m_Range.from, ",", m_Range.count, "] MaxRange: '", m_MaxRange, "' Scores: '", m_Scores.Length, "' UserScope: '",
                m_PlayerScope, "' TimeScope: '", m_TimeScope, "' UserFilter: '", m_PlayerFilter.Length, "'" });
        }

        public void LoadScores(Action<bool> callback)
        {
            ActiveSocialPlatform.Instance.LoadScores(this, callback);
        }

        public void SetLocalPlayerScore(IScore score) { m_LocalPlayerScore = score; }
        public void SetMaxRange(uint maxRange) { m_MaxRange = maxRange; }
        public void SetScores(IScore[] scores) { m_Scores = scores; }
        public void SetTitle(string title) { m_Title = title; }
        public void SetPlayerFilter(string[] playerIDs) { m_PlayerFilter = playerIDs; }
        public string[] GetPlayerFilter() { return m_PlayerFilter; }

        // The board's own flag; the active backend answers whether its query is still running.
        internal bool loadingFlag { get { return m_Loading; } }

        public bool loading { get { return ActiveSocialPlatform.Instance.IsLoading(this); } }
        public string category { get { return m_Category; } set { m_Category = value; } }
        public PlayerScope playerScope { get { return m_PlayerScope; } set { m_PlayerScope = value; } }
        public Range range { get { return m_Range; } set { m_Range = value; } }
        public TimeScope timeScope { get { return m_TimeScope; } set { m_TimeScope = value; } }
        public IScore localPlayerScore { get { return m_LocalPlayerScore; } }
        public uint maxRange { get { return m_MaxRange; } }
        public IScore[] scores { get { return m_Scores; } }
        public string title { get { return m_Title; } }
    }
}
