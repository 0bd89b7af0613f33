namespace KestoEngine.SocialPlatforms
{
    public interface IUserProfile
    {
        string userName { get; }
        string userID { get; }
        bool isFriend { get; }
        PlayerState state { get; }
        Texture2D image { get; }
    }
}
