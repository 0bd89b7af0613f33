namespace KestoEngine
{
    // The axes a translation or rotation is given in.
    public enum Space
    {
        World = 0,
        Self = 1,
    }
}
