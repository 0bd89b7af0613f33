namespace KestoEngine
{
    // Which states a play stops.
    public enum PlayMode
    {
        StopSameLayer = 0,
        StopAll = 4,
    }
}
