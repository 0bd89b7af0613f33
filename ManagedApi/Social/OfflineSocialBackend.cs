using System;
using System.Collections.Generic;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms
{
    // A backend without a service: sample players, achievements and one leaderboard, answered at
    // once. Used only when a script makes it the active backend.
    public class OfflineSocialBackend : ISocialBackend
    {
        static LocalPlayerProfile m_LocalUser;

        List<PlayerProfile> m_Friends;
        List<PlayerProfile> m_Users;
        List<AchievementInfo> m_AchievementDescriptions;
        List<AchievementRecord> m_Achievements;
        List<ScoreBoard> m_Leaderboards;
        Texture2D m_DefaultTexture;

        const string kNotAuthenticated = "You must authenticate before using this operation";

        public OfflineSocialBackend()
        {
            m_Friends = new List<PlayerProfile>();
            m_Users = new List<PlayerProfile>();
            m_AchievementDescriptions = new List<AchievementInfo>();
            m_Achievements = new List<AchievementRecord>();
            m_Leaderboards = new List<ScoreBoard>();
        }

        public ILocalUserProfile localPlayer
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalPlayerProfile();
                return m_LocalUser;
            }
        }

        bool VerifyUser()
        {
            if (!localPlayer.authenticated)
            {
                SocialLog.LogError(kNotAuthenticated);
                return false;
            }
            return true;
        }

        public void Authenticate(ILocalUserProfile user, Action<bool> callback)
        {
            LocalPlayerProfile profile = (LocalPlayerProfile)user;
            m_DefaultTexture = CreateDummyTexture(32, 32);
            PopulateStaticData();
            profile.SetAuthenticated(true);
            profile.SetUnderage(false);
            profile.SetUserID("1000");
            profile.SetUserName("Lerpz");
            profile.SetImage(m_DefaultTexture);
            if (callback != null)
                callback(true);
        }

        public void LoadFriends(ILocalUserProfile user, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ((LocalPlayerProfile)user).SetFriends(m_Friends.ToArray());
            if (callback != null)
                callback(true);
        }

        public void LoadUsers(string[] userIDs, Action<IUserProfile[]> callback)
        {
            List<PlayerProfile> result = new List<PlayerProfile>();
            if (!VerifyUser())
                return;
            foreach (string id in userIDs)
            {
                foreach (PlayerProfile user in m_Users)
                    if (user.userID == id)
                        result.Add(user);
                foreach (PlayerProfile friend in m_Friends)
                    if (friend.userID == id)
                        result.Add(friend);
            }
            if (callback != null)
                callback(result.ToArray());
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (AchievementRecord achievement in m_Achievements)
            {
                if (achievement.identifier == id && achievement.percentComplete <= progress)
                {
                    if (progress >= 100.0)
                        achievement.SetCompleted(true);
                    achievement.SetHidden(false);
                    achievement.SetLastReportedDate(DateTime.Now);
                    achievement.percentComplete = progress;
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            foreach (AchievementInfo description in m_AchievementDescriptions)
            {
                if (description.identifier == id)
                {
                    m_Achievements.Add(new AchievementRecord(id, progress, progress >= 100.0, false, DateTime.Now));
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            SocialLog.LogError("Achievement ID not found");
            if (callback != null)
                callback(false);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_AchievementDescriptions.ToArray());
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!VerifyUser())
                return;
            if (callback != null)
                callback(m_Achievements.ToArray());
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            foreach (ScoreBoard current in m_Leaderboards)
            {
                if (current.category == board)
                {
                    List<Score> scores = new List<Score>();
                    foreach (IScore s in current.scores)
                        scores.Add((Score)s);
                    scores.Add(new Score(board, score, localPlayer.userID, DateTime.Now, score + " points", 0));
                    current.SetScores(scores.ToArray());
                    if (callback != null)
                        callback(true);
                    return;
                }
            }
            SocialLog.LogError("Leaderboard not found");
            if (callback != null)
                callback(false);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!VerifyUser())
                return;
            foreach (ScoreBoard current in m_Leaderboards)
            {
                if (current.category == category)
                {
                    SortScores(current);
                    if (callback != null)
                        callback(current.scores);
                    return;
                }
            }
            SocialLog.LogError("Leaderboard not found");
            if (callback != null)
                callback(new IScore[0]);
        }

        public void LoadScores(IScoreBoard board, Action<bool> callback)
        {
            if (!VerifyUser())
                return;
            ScoreBoard genericBoard = (ScoreBoard)board;
            foreach (ScoreBoard current in m_Leaderboards)
            {
                if (current.category == genericBoard.category)
                {
                    genericBoard.SetTitle(current.title);
                    genericBoard.SetScores(current.scores);
                    genericBoard.SetMaxRange((uint)current.scores.Length);
                }
            }
            SortScores(genericBoard);
            SetLocalPlayerScore(genericBoard);
            if (callback != null)
                callback(true);
        }

        public bool IsLoading(IScoreBoard board)
        {
            if (!VerifyUser())
                return false;
            return ((ScoreBoard)board).loadingFlag;
        }

        // Ranks by value, highest first; the board's array keeps its order.
        void SortScores(ScoreBoard board)
        {
            List<Score> scores = new List<Score>();
            foreach (IScore s in board.scores)
                scores.Add((Score)s);
            scores.Sort(delegate(Score a, Score b) { return b.value.CompareTo(a.value); });
            for (int i = 0; i < scores.Count; ++i)
                scores[i].SetRank(i + 1);
        }

        void SetLocalPlayerScore(ScoreBoard board)
        {
            foreach (IScore score in board.scores)
            {
                if (score.playerID == localPlayer.userID)
                {
                    board.SetLocalPlayerScore(score);
                    return;
                }
            }
        }

        public void ShowAchievementsUI()
        {
            SocialLog.Log("ShowAchievementsUI not implemented");
        }

        public void ShowLeaderboardUI()
        {
            SocialLog.Log("ShowLeaderboardUI not implemented");
        }

        public IScoreBoard NewScoreBoard()
        {
            return new ScoreBoard();
        }

        public IAchievement NewAchievement()
        {
            return new AchievementRecord();
        }

        void PopulateStaticData()
        {
            m_Friends.Add(new PlayerProfile("Fred", "1001", true, PlayerState.Online, m_DefaultTexture));
            m_Friends.Add(new PlayerProfile("Julia", "1002", true, PlayerState.Online, m_DefaultTexture));
            m_Friends.Add(new PlayerProfile("Jeff", "1003", true, PlayerState.Online, m_DefaultTexture));
            m_Users.Add(new PlayerProfile("Sam", "1004", false, PlayerState.Offline, m_DefaultTexture));
            m_Users.Add(new PlayerProfile("Max", "1005", false, PlayerState.Offline, m_DefaultTexture));
            m_AchievementDescriptions.Add(new AchievementInfo("Achievement01", "First achievement", m_DefaultTexture,
                "Get first achievement", "Received first achievement", false, 10));
            m_AchievementDescriptions.Add(new AchievementInfo("Achievement02", "Second achievement", m_DefaultTexture,
                "Get second achievement", "Received second achievement", false, 20));
            m_AchievementDescriptions.Add(new AchievementInfo("Achievement03", "Third achievement", m_DefaultTexture,
                "Get third achievement", "Received third achievement", false, 15));
            ScoreBoard board = new ScoreBoard();
            board.SetTitle("High Scores");
            board.category = "Leaderboard01";
            DateTime yesterday = DateTime.Now.AddDays(-1);
            board.SetScores(new IScore[] {
                new Score("Leaderboard01", 300, "1001", yesterday, "300 points", 1),
                new Score("Leaderboard01", 255, "1002", yesterday, "255 points", 2),
                new Score("Leaderboard01", 55, "1003", yesterday, "55 points", 3),
                new Score("Leaderboard01", 10, "1004", yesterday, "10 points", 4),
            });
            m_Leaderboards.Add(board);
        }

        // A plain texture of the size; the white-on-grey pattern needs pixel access on textures.
        Texture2D CreateDummyTexture(int width, int height)
        {
            return new Texture2D(width, height);
        }
    }
}
