namespace KestoEngine
{
    // How a body's collisions are found: at the step's end only, or swept against static
    // shapes (continuous), or against moving ones too.
    public enum CollisionDetectionMode
    {
        Discrete = 0,
        Continuous = 1,
        ContinuousDynamic = 2,
    }
}
