using System;
using System.Runtime.CompilerServices;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // The managed side of one leaderboard query; the native layer keeps the platform leaderboard
    // behind the first field and fills the board through the Set methods when scores arrive.
    public class GcLeaderboard
    {
#pragma warning disable 169
        // Owned and set by the native layer.
        private IntPtr m_InternalLeaderboard;
#pragma warning restore 169
        private ScoreBoard m_GenericLeaderboard;

        public GcLeaderboard(ScoreBoard board)
        {
            m_GenericLeaderboard = board;
        }

        ~GcLeaderboard()
        {
            Dispose();
        }

        public bool Contains(ScoreBoard board)
        {
            return object.ReferenceEquals(m_GenericLeaderboard, board);
        }

        public void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard == null)
                return;
            int count = scoreDatas != null ? scoreDatas.Length : 0;
            IScore[] scores = new IScore[count];
            for (int i = 0; i < count; ++i)
                scores[i] = scoreDatas[i].ToScore();
            m_GenericLeaderboard.SetScores(scores);
        }

        public void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalPlayerScore(scoreData.ToScore());
        }

        public void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        public void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_LoadScores(string category, int from, int count, int playerScope, int timeScope);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIDs);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool Loading();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();
    }
}
