namespace KestoEngine
{
    // The engine's SphereCollider component; its script members come with the physics bindings.
    public class SphereCollider : Collider
    {
    }
}
