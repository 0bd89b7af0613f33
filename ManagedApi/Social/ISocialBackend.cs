using System;

namespace KestoEngine.SocialPlatforms
{
    // A social service the front end forwards to.
    public interface ISocialBackend
    {
        ILocalUserProfile localPlayer { get; }
        void Authenticate(ILocalUserProfile user, Action<bool> callback);
        void LoadFriends(ILocalUserProfile user, Action<bool> callback);
        void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback);
        void ReportProgress(string id, double progress, Action<bool> callback);
        void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback);
        void LoadAchievements(Action<IAchievement[]> callback);
        void ReportScore(long score, string board, Action<bool> callback);
        void LoadScores(string category, Action<IScore[]> callback);
        void LoadScores(IScoreBoard board, Action<bool> callback);
        bool IsLoading(IScoreBoard board);
        IScoreBoard NewScoreBoard();
        IAchievement NewAchievement();
        void ShowAchievementsUI();
        void ShowLeaderboardUI();
    }
}
