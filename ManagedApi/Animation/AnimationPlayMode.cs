namespace KestoEngine
{
    // The mode of Animation.PlayWithMode, handed to the play unchanged.
    public enum AnimationPlayMode
    {
        Stop = 0,
        Queue = 1,
        Mix = 2,
    }
}
