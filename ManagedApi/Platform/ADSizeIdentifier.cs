namespace KestoEngine
{
    // The content sizes of a banner; 0 is neither of them.
    public enum ADSizeIdentifier
    {
        Portrait = 1,
        Landscape = 2
    }
}
