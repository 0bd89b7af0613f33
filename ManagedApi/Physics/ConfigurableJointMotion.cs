namespace KestoEngine
{
    // The freedom of one degree of a configurable joint.
    public enum ConfigurableJointMotion
    {
        Locked = 0,
        Limited = 1,
        Free = 2,
    }
}
