using System;

namespace KestoEngine.SocialPlatforms
{
    public interface IScore
    {
        void ReportScore(Action<bool> callback);
        string category { get; set; }
        long value { get; set; }
        DateTime date { get; }
        string formattedValue { get; }
        string playerID { get; }
        int rank { get; }
    }
}
