using KestoEngine.SocialPlatforms.GameCenter;

namespace KestoEngine.SocialPlatforms
{
    // Holds the backend the social front end forwards to; Game Center on this platform.
    public static class ActiveSocialPlatform
    {
        static ISocialBackend s_Active;

        public static ISocialBackend Instance
        {
            get
            {
                if (s_Active == null)
                    s_Active = SelectSocialPlatform();
                return s_Active;
            }
            set { s_Active = value; }
        }

        static ISocialBackend SelectSocialPlatform()
        {
            return new GameCenterPlatform();
        }
    }
}
