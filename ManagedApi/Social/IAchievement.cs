using System;

namespace KestoEngine.SocialPlatforms
{
    public interface IAchievement
    {
        void ReportProgress(Action<bool> callback);
        string identifier { get; set; }
        double percentComplete { get; set; }
        bool completed { get; }
        bool hidden { get; }
        DateTime lastReportedDate { get; }
    }
}
