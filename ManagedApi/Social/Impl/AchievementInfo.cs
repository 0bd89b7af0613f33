namespace KestoEngine.SocialPlatforms.Impl
{
    public class AchievementInfo : IAchievementDescription
    {
        string m_Title;
        Texture2D m_Image;
        string m_AchievedDescription;
        string m_UnachievedDescription;
        string m_Identifier;
        bool m_Hidden;
        int m_Points;

        public AchievementInfo(string id, string title, Texture2D image, string achievedDescription, string unachievedDescription,
            bool hidden, int points)
        {
            identifier = id;
            m_Title = title;
            m_Image = image;
            m_AchievedDescription = achievedDescription;
            m_UnachievedDescription = unachievedDescription;
            m_Hidden = hidden;
            m_Points = points;
        }

        public override string ToString()
        {
            string s = PlayerProfile.kSeparator;
            return string.Concat(new object[] { identifier, s, title, s, achievedDescription, s, unachievedDescription, s, points, s, hidden });
        }

        public void SetImage(Texture2D image) { m_Image = image; }

        public string identifier { get { return m_Identifier; } set { m_Identifier = value; } }
        public string title { get { return m_Title; } }
        public Texture2D image { get { return m_Image; } }
        public string achievedDescription { get { return m_AchievedDescription; } }
        public string unachievedDescription { get { return m_UnachievedDescription; } }
        public bool hidden { get { return m_Hidden; } }
        public int points { get { return m_Points; } }
    }
}
