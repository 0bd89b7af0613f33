namespace KestoEngine
{
    // Where a character controller's move was blocked; the bits combine.
    public enum CollisionFlags
    {
        None = 0,
        Sides = 1,
        Above = 2,
        Below = 4,
    }
}
