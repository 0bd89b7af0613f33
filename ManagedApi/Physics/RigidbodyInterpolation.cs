namespace KestoEngine
{
    // How a body's transform is placed between physics steps.
    public enum RigidbodyInterpolation
    {
        None = 0,
        Interpolate = 1,
        Extrapolate = 2,
    }
}
