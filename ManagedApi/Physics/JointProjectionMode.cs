namespace KestoEngine
{
    // How a drifting joint is brought back into place; handed to the physics kit unchanged.
    public enum JointProjectionMode
    {
        None = 0,
        PointDistance = 1,
        LinearDistance = 2,
    }
}
