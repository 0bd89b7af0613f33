using System;

namespace KestoEngine.SocialPlatforms.Impl
{
    public class AchievementRecord : IAchievement
    {
        internal const string kDefaultIdentifier = "unknown";

        string m_Identifier;
        bool m_Completed;
        bool m_Hidden;
        DateTime m_LastReportedDate;
        double m_PercentComplete;

        public AchievementRecord(string id, double percentCompleted, bool completed, bool hidden, DateTime lastReportedDate)
        {
            identifier = id;
            percentComplete = percentCompleted;
            m_Completed = completed;
            m_Hidden = hidden;
            m_LastReportedDate = lastReportedDate;
        }

        public AchievementRecord(string id, double percent) : this(id, percent, false, false, DateTime.MinValue)
        {
        }

        public AchievementRecord() : this(kDefaultIdentifier, 0.0)
        {
        }

        public override string ToString()
        {
            string s = PlayerProfile.kSeparator;
            return string.Concat(new object[] { identifier, s, percentComplete, s, completed, s, hidden, s, lastReportedDate });
        }

        public void ReportProgress(Action<bool> callback)
        {
            ActiveSocialPlatform.Instance.ReportProgress(identifier, percentComplete, callback);
        }

        public void SetCompleted(bool value) { m_Completed = value; }
        public void SetHidden(bool value) { m_Hidden = value; }
        public void SetLastReportedDate(DateTime date) { m_LastReportedDate = date; }

        public string identifier { get { return m_Identifier; } set { m_Identifier = value; } }
        public double percentComplete { get { return m_PercentComplete; } set { m_PercentComplete = value; } }
        public bool completed { get { return m_Completed; } }
        public bool hidden { get { return m_Hidden; } }
        public DateTime lastReportedDate { get { return m_LastReportedDate; } }
    }
}
