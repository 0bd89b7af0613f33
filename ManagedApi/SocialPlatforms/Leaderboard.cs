namespace KestoEngine.SocialPlatforms
{
    // The platform-independent leaderboard; a platform's handle fills its results.
    public class Leaderboard
    {
        internal Score m_LocalUserScore;
        internal uint m_MaxRange;
        internal Score[] m_Scores;
        internal string m_Title;

        public string id;

        public Leaderboard()
        {
            id = "";
            m_Scores = new Score[0];
            m_Title = "";
        }

        public Score localUserScore { get { return m_LocalUserScore; } }
        public uint maxRange { get { return m_MaxRange; } }
        public Score[] scores { get { return m_Scores; } }
        public string title { get { return m_Title; } }
    }
}
