using System;
using System.Runtime.InteropServices;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // One score as the native Game Center layer fills it; the value travels as two 32-bit words.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public int m_ValueLow;
        public int m_ValueHigh;
        public int m_Date; // seconds since 1970
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        public long value
        {
            get { return ((long)m_ValueHigh << 32) + (long)(uint)m_ValueLow; }
        }

        public Score ToScore()
        {
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(m_Date);
            return new Score(m_Category ?? "", value, m_PlayerID ?? "", date, m_FormattedValue ?? "", m_Rank);
        }
    }
}
