namespace KestoEngine
{
    public enum LocationServiceStatusCode
    {
        Stopped = 0,
        Initializing = 1,
        Running = 2,
        Failed = 3
    }
}
