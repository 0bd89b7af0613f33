namespace KestoEngine
{
    // How a state's curves combine with the states below it.
    public enum AnimationBlendMode
    {
        Blend = 0,
        Additive = 1,
    }
}
