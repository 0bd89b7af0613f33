using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // The social backend over the device's game service. Requests leave through internal calls;
    // results come back through the static entry points below, which the native layer calls by
    // name, at once or one per frame. All instances share one state.
    public class GameCenterPlatform : ISocialBackend
    {
        static Action<bool> s_AuthenticateCallback;
        static Action<bool> s_FriendsCallback;
        static Action<IUserProfile[]> s_UsersCallback;
        static Action<IAchievementDescription[]> s_AchievementDescriptionLoaderCallback;
        static Action<IAchievement[]> s_AchievementLoaderCallback;
        static Action<bool> s_ProgressCallback;
        static Action<bool> s_ScoreCallback;
        static Action<IScore[]> s_ScoreLoaderCallback;
        static Action<bool> s_LeaderboardCallback;
        static Action<bool> s_ResetAchievements;

        static AchievementInfo[] s_AchievementDescriptions;
        static PlayerProfile[] s_FriendsProfiles;
        static PlayerProfile[] s_UsersProfiles;
        static List<GcLeaderboard> m_GcBoards;
        static LocalPlayerProfile m_LocalUser;

        static GameCenterPlatform()
        {
            s_AchievementDescriptions = new AchievementInfo[0];
            s_FriendsProfiles = new PlayerProfile[0];
            s_UsersProfiles = new PlayerProfile[0];
            m_GcBoards = new List<GcLeaderboard>();
        }

        public GameCenterPlatform()
        {
        }

        public ILocalUserProfile localPlayer
        {
            get
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalPlayerProfile();
                if (Internal_Authenticated() && m_LocalUser.userID == PlayerProfile.kDefaultUserID)
                    RefreshLocalPlayer();
                return m_LocalUser;
            }
        }

        public void Authenticate(ILocalUserProfile user, Action<bool> callback)
        {
            s_AuthenticateCallback = callback;
            Internal_Authenticate();
        }

        public void LoadFriends(ILocalUserProfile user, Action<bool> callback)
        {
            s_FriendsCallback = callback;
            Internal_LoadFriends();
        }

        public void LoadUsers(string[] userIds, Action<IUserProfile[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new IUserProfile[0]);
                return;
            }
            s_UsersCallback = callback;
            Internal_LoadUsers(userIds);
        }

        public void LoadAchievementDescriptions(Action<IAchievementDescription[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new IAchievementDescription[0]);
                return;
            }
            s_AchievementDescriptionLoaderCallback = callback;
            Internal_LoadAchievementDescriptions();
        }

        public void ReportProgress(string id, double progress, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            s_ProgressCallback = callback;
            Internal_ReportProgress(id, progress);
        }

        public void LoadAchievements(Action<IAchievement[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new IAchievement[0]);
                return;
            }
            s_AchievementLoaderCallback = callback;
            Internal_LoadAchievements();
        }

        public void ReportScore(long score, string board, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            s_ScoreCallback = callback;
            Internal_ReportScore(score, board);
        }

        public void LoadScores(string category, Action<IScore[]> callback)
        {
            if (!RequireAuthentication())
            {
                callback(new IScore[0]);
                return;
            }
            s_ScoreLoaderCallback = callback;
            Internal_LoadScores(category);
        }

        public void LoadScores(IScoreBoard board, Action<bool> callback)
        {
            if (!RequireAuthentication())
            {
                callback(false);
                return;
            }
            s_LeaderboardCallback = callback;
            ScoreBoard genericBoard = (ScoreBoard)board;
            GcLeaderboard gcBoard = new GcLeaderboard(genericBoard);
            m_GcBoards.Add(gcBoard);
            string[] filter = genericBoard.GetPlayerFilter();
            if (filter != null && filter.Length > 0)
                gcBoard.Internal_LoadScoresWithUsers(board.category, (int)board.timeScope, filter);
            else
                gcBoard.Internal_LoadScores(board.category, board.range.from, board.range.count, (int)board.playerScope,
                    (int)board.timeScope);
        }

        public bool IsLoading(IScoreBoard board)
        {
            if (!RequireAuthentication())
                return false;
            ScoreBoard genericBoard = (ScoreBoard)board;
            foreach (GcLeaderboard gcBoard in m_GcBoards)
            {
                if (gcBoard.Contains(genericBoard))
                    return gcBoard.Loading();
            }
            return false;
        }

        public void ShowAchievementsUI()
        {
            Internal_ShowAchievementsUI();
        }

        public void ShowLeaderboardUI()
        {
            Internal_ShowLeaderboardUI();
        }

        public IScoreBoard NewScoreBoard()
        {
            return new ScoreBoard();
        }

        public IAchievement NewAchievement()
        {
            return new AchievementRecord();
        }

        public static void ResetAllAchievements(Action<bool> callback)
        {
            s_ResetAchievements = callback;
            Internal_ResetAllAchievements();
        }

        public static void ShowDefaultAchievementBanner(bool value)
        {
            Internal_ShowDefaultAchievementBanner(value);
        }

        public static void ShowSpecificLeaderboardUI(string leaderboardID, TimeScope timeScope)
        {
            Internal_ShowSpecificLeaderboardUI(leaderboardID, (int)timeScope);
        }

        static void RefreshLocalPlayer()
        {
            m_LocalUser.SetAuthenticated(Internal_Authenticated());
            m_LocalUser.SetUserName(Internal_UserName());
            m_LocalUser.SetUserID(Internal_UserID());
            m_LocalUser.SetUnderage(Internal_Underage());
            m_LocalUser.SetImage(Internal_UserImage());
        }

        bool RequireAuthentication()
        {
            if (!localPlayer.authenticated)
            {
                SocialLog.Log("You must authenticate the local player before using this operation");
                return false;
            }
            return true;
        }

        static void SetProfileImage(ref PlayerProfile[] array, Texture2D texture, int number)
        {
            if (array == null || number < 0 || number >= array.Length)
            {
                SocialLog.Log("Index number " + number + " higher than the profile array size, image not stored");
                new Texture2D(76, 76);
                SocialLog.Log("Profile image dropped");
                return;
            }
            // An image of an earlier request whose array was replaced meanwhile.
            if (array[number] == null)
            {
                SocialLog.Log("Profile number " + number + " not filled, image not stored");
                return;
            }
            array[number].SetImage(texture);
        }

        static void ResizeProfileArray(ref PlayerProfile[] array, int size)
        {
            if (array == null || array.Length != size)
                array = new PlayerProfile[size];
        }

        // Entry points of the native layer; their names are looked up.

        static void AuthenticateCallbackWrapper(int result)
        {
            if (s_AuthenticateCallback == null)
                return;
            if (m_LocalUser == null)
                m_LocalUser = new LocalPlayerProfile();
            RefreshLocalPlayer();
            s_AuthenticateCallback(result == 1);
        }

        static void ClearFriends(int size)
        {
            ResizeProfileArray(ref s_FriendsProfiles, size);
        }

        static void SetFriends(GcUserProfileData data, int number)
        {
            data.AddToProfileArray(ref s_FriendsProfiles, number);
        }

        static void SetFriendImage(Texture2D texture, int number)
        {
            SetProfileImage(ref s_FriendsProfiles, texture, number);
        }

        static void TriggerFriendsCallbackWrapper(int result)
        {
            if (s_FriendsProfiles != null)
            {
                if (m_LocalUser == null)
                    m_LocalUser = new LocalPlayerProfile();
                m_LocalUser.SetFriends(s_FriendsProfiles);
            }
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        // A friends request refused before it reached the service.
        static void FriendsCallbackWrapper(int result)
        {
            if (s_FriendsCallback != null)
                s_FriendsCallback(result == 1);
        }

        static void ClearUsers(int size)
        {
            ResizeProfileArray(ref s_UsersProfiles, size);
        }

        static void SetUser(GcUserProfileData data, int number)
        {
            data.AddToProfileArray(ref s_UsersProfiles, number);
        }

        static void SetUserImage(Texture2D texture, int number)
        {
            SetProfileImage(ref s_UsersProfiles, texture, number);
        }

        static void TriggerUsersCallbackWrapper()
        {
            if (s_UsersCallback != null)
                s_UsersCallback(s_UsersProfiles);
        }

        static void ClearAchievementDescriptions(int size)
        {
            if (s_AchievementDescriptions == null || s_AchievementDescriptions.Length != size)
                s_AchievementDescriptions = new AchievementInfo[size];
        }

        static void SetAchievementDescription(GcAchievementDescriptionData data, int number)
        {
            s_AchievementDescriptions[number] = data.ToAchievementInfo();
        }

        static void SetAchievementDescriptionImage(Texture2D texture, int number)
        {
            if (s_AchievementDescriptions == null || number < 0 || number >= s_AchievementDescriptions.Length)
            {
                SocialLog.Log("Achievement description number " + number + " out of range, image not stored");
                return;
            }
            if (s_AchievementDescriptions[number] == null)
            {
                SocialLog.Log("Achievement description number " + number + " not filled, image not stored");
                return;
            }
            s_AchievementDescriptions[number].SetImage(texture);
        }

        static void TriggerAchievementDescriptionCallback()
        {
            if (s_AchievementDescriptionLoaderCallback == null || s_AchievementDescriptions == null)
                return;
            if (s_AchievementDescriptions.Length == 0)
                SocialLog.Log("No achievement descriptions returned");
            s_AchievementDescriptionLoaderCallback(s_AchievementDescriptions);
        }

        static void AchievementCallbackWrapper(GcAchievementData[] result)
        {
            if (s_AchievementLoaderCallback == null)
                return;
            if (result.Length == 0)
                SocialLog.Log("No achievements returned");
            IAchievement[] achievements = new IAchievement[result.Length];
            for (int i = 0; i < result.Length; ++i)
                achievements[i] = result[i].ToAchievementRecord();
            s_AchievementLoaderCallback(achievements);
        }

        static void ProgressCallbackWrapper(bool success)
        {
            if (s_ProgressCallback != null)
                s_ProgressCallback(success);
        }

        static void ScoreCallbackWrapper(bool success)
        {
            if (s_ScoreCallback != null)
                s_ScoreCallback(success);
        }

        static void ScoreLoaderCallbackWrapper(GcScoreData[] result)
        {
            if (s_ScoreLoaderCallback == null)
                return;
            IScore[] scores = new IScore[result.Length];
            for (int i = 0; i < result.Length; ++i)
                scores[i] = result[i].ToScore();
            s_ScoreLoaderCallback(scores);
        }

        static void LeaderboardCallbackWrapper(bool success)
        {
            if (s_LeaderboardCallback != null)
                s_LeaderboardCallback(success);
        }

        static void TriggerResetAchievementCallback(bool result)
        {
            if (s_ResetAchievements != null)
                s_ResetAchievements(result);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_Authenticate();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Authenticated();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserName();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern string Internal_UserID();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool Internal_Underage();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Texture2D Internal_UserImage();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadFriends();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievementDescriptions();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportProgress(string id, double progress);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ReportScore(long score, string category);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadScores(string category);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowAchievementsUI();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowLeaderboardUI();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_LoadUsers(string[] userIds);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ResetAllAchievements();
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowDefaultAchievementBanner(bool value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void Internal_ShowSpecificLeaderboardUI(string leaderboardID, int timeScope);
    }
}
