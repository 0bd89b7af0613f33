namespace KestoEngine.SocialPlatforms
{
    public enum PlayerState
    {
        Online = 0,
        OnlineAndAway = 1,
        OnlineAndBusy = 2,
        Offline = 3,
    }

    // Passed unchanged to the platform's leaderboard player scope.
    public enum PlayerScope
    {
        Global = 0,
        FriendsOnly = 1,
    }

    // Passed unchanged to the platform's leaderboard time scope.
    public enum TimeScope
    {
        Today = 0,
        Week = 1,
        AllTime = 2,
    }
}
