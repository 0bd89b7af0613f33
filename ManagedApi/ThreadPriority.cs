namespace KestoEngine
{
    // The priority of a background thread (loading, downloads), passed on as a number.
    public enum ThreadPriority
    {
        Low = 0,
        BelowNormal = 1,
        Normal = 2,
        High = 4,
    }
}
