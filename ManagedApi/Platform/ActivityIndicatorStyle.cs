namespace KestoEngine
{
    // A negative style shows no indicator.
    public enum ActivityIndicatorStyle
    {
        DontShow = -1,
        WhiteLarge = 0,
        White = 1,
        Gray = 2
    }
}
