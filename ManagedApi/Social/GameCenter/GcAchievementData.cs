using System;
using System.Runtime.InteropServices;
using KestoEngine.SocialPlatforms.Impl;

namespace KestoEngine.SocialPlatforms.GameCenter
{
    // One achievement of the local player as the native Game Center layer fills it.
    [StructLayout(LayoutKind.Sequential)]
    public struct GcAchievementData
    {
        public string m_Identifier;
        public double m_PercentCompleted;
        public int m_Completed;
        public int m_Hidden;
        public int m_LastReportedDate; // seconds since 1970

        public AchievementRecord ToAchievementRecord()
        {
            DateTime date = new DateTime(1970, 1, 1, 0, 0, 0, 0).AddSeconds(m_LastReportedDate);
            return new AchievementRecord(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0, date);
        }
    }
}
