namespace KestoEngine
{
    // How the values of two touching materials are combined; the values are the physics kit's.
    public enum PhysicMaterialCombine
    {
        Average = 0,
        Minimum = 1,
        Multiply = 2,
        Maximum = 3,
    }
}
