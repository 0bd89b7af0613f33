using System;

namespace KestoEngine.SocialPlatforms
{
    public interface IScoreBoard
    {
        void LoadScores(Action<bool> callback);
        bool loading { get; }
        string category { get; set; }
        PlayerScope playerScope { get; set; }
        Range range { get; set; }
        TimeScope timeScope { get; set; }
        IScore localPlayerScore { get; }
        uint maxRange { get; }
        IScore[] scores { get; }
        string title { get; }
    }
}
