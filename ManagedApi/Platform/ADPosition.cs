namespace KestoEngine
{
    // Where a banner places itself after every rotation.
    public enum ADPosition
    {
        Manual = 0,
        Top = 1,
        Bottom = 2
    }
}
