namespace KestoEngine
{
    // The engine's BoxCollider component; its script members come with the physics bindings.
    public class BoxCollider : Collider
    {
    }
}
