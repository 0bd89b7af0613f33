namespace KestoEngine.SocialPlatforms.Impl
{
    public class PlayerProfile : IUserProfile
    {
        // The id of a profile that was never filled.
        internal const string kDefaultUserID = "0";
        internal const string kDefaultUserName = "Uninitialized";
        internal const string kSeparator = " - ";

        protected string m_UserName;
        protected string m_ID;
        protected Texture2D m_Image;
        protected bool m_IsFriend;
        protected PlayerState m_State;

        public PlayerProfile()
        {
            m_UserName = kDefaultUserName;
            m_ID = kDefaultUserID;
            m_Image = new Texture2D(32, 32);
            m_IsFriend = false;
            m_State = PlayerState.Offline;
        }

        public PlayerProfile(string name, string id, bool friend) : this(name, id, friend, PlayerState.Offline, new Texture2D(0, 0))
        {
        }

        public PlayerProfile(string name, string id, bool friend, PlayerState state, Texture2D image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public override string ToString()
        {
            return string.Concat(new object[] { id, kSeparator, userName, kSeparator, isFriend, kSeparator, state });
        }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetImage(Texture2D image) { m_Image = image; }
        public void SetIsFriend(bool value) { m_IsFriend = value; }
        public void SetState(PlayerState state) { m_State = state; }

        public string userName { get { return m_UserName; } }
        public string userID { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public PlayerState state { get { return m_State; } }
        public Texture2D image { get { return m_Image; } }

        string id { get { return m_ID; } }
    }
}
