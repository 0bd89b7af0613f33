namespace KestoEngine
{
    // The targets a joint drive pursues: a bit set, handed to the physics kit unchanged.
    public enum JointDriveMode
    {
        None = 0,
        Position = 1,
        Velocity = 2,
        PositionAndVelocity = 3,
    }
}
