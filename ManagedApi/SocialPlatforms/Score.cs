using System;

namespace KestoEngine.SocialPlatforms
{
    // One score of a leaderboard as the social API gives it to scripts.
    public class Score
    {
        public string leaderboardID;
        public long value;
        public DateTime date;
        public string formattedValue;
        public string userID;
        public int rank;

        public Score() : this("", 0) {}

        public Score(string leaderboardID, long value)
        {
            this.leaderboardID = leaderboardID;
            this.value = value;
            date = DateTime.Now;
            formattedValue = value + " points";
            userID = "";
            rank = 0;
        }

        public Score(string leaderboardID, long value, string userID, DateTime date, string formattedValue, int rank)
        {
            this.leaderboardID = leaderboardID;
            this.value = value;
            this.userID = userID;
            this.date = date;
            this.formattedValue = formattedValue;
            this.rank = rank;
        }
    }
}
