using System;
using KestoEngine.SocialPlatforms;

namespace KestoEngine
{
    // The social API of scripts: every call goes to the active backend.
    public static class SocialFacade
    {
        public static ISocialBackend Active
        {
            get { return ActiveSocialPlatform.Instance; }
            set { ActiveSocialPlatform.Instance = value; }
        }

        public static ILocalUserProfile localPlayer
        {
            get { return Active.localPlayer; }
        }

        public static void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            Active.LoadUsers(userIDs, callback);
        }

        public static void ReportProgress(string achievementID, double progress, Action<bool> callback)
        {
            Active.ReportProgress(achievementID, progress, callback);
        }

        public static void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            Active.LoadAchievementDescriptions(callback);
        }

        public static void LoadAchievements(Action<IAchievement[]> callback)
        {
            Active.LoadAchievements(callback);
        }

        public static void ReportScore(long score, string board, Action<bool> callback)
        {
            Active.ReportScore(score, board, callback);
        }

        public static void LoadScores(string leaderboardID, Action<IScore[]> callback)
        {
            Active.LoadScores(leaderboardID, callback);
        }

        public static IScoreBoard CreateScoreBoard()
        {
            return Active.NewScoreBoard();
        }

        public static IAchievement CreateAchievement()
        {
            return Active.NewAchievement();
        }

        public static void ShowAchievementsUI()
        {
            Active.ShowAchievementsUI();
        }

        public static void ShowLeaderboardUI()
        {
            Active.ShowLeaderboardUI();
        }
    }
}
