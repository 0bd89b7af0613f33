namespace KestoEngine.SocialPlatforms
{
    // A range of leaderboard positions: the first one and how many.
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }
}
