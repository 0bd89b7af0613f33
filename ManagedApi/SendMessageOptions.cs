namespace KestoEngine
{
    // Messages by name never fail for want of a receiver; the option is accepted and unused.
    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }
}
