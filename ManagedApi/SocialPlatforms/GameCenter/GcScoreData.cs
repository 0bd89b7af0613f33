using System;
using System.Runtime.InteropServices;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // One score as the native Game Center layer fills it; native code takes the field offsets
    // from this struct at run time.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcScoreData
    {
        public string m_Category;
        public long m_Value;
        public int m_Date; // seconds since 1970
        public string m_FormattedValue;
        public string m_PlayerID;
        public int m_Rank;

        public Score ToScore()
        {
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0, DateTimeKind.Utc).AddSeconds(m_Date);
            return new Score(m_Category ?? "", m_Value, m_PlayerID ?? "", date, m_FormattedValue ?? "", m_Rank);
        }
    }
}
