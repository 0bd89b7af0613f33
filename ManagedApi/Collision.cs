namespace KestoEngine
{
    // What a collision message hands to scripts; its contents come with the physics components.
    public class Collision
    {
    }
}
