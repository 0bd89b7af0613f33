namespace KestoEngine
{
    // How a force or torque is applied; the values are the physics kit's.
    public enum ForceMode
    {
        // A continuous force, scaled by the mass.
        Force = 0,
        // An instant change of momentum.
        Impulse = 1,
        // An instant change of velocity, whatever the mass.
        VelocityChange = 2,
        // A continuous acceleration, whatever the mass.
        Acceleration = 5,
    }
}
