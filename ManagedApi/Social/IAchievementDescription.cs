namespace KestoEngine.SocialPlatforms
{
    public interface IAchievementDescription
    {
        string identifier { get; set; }
        string title { get; }
        Texture2D image { get; }
        string achievedDescription { get; }
        string unachievedDescription { get; }
        bool hidden { get; }
        int points { get; }
    }
}
