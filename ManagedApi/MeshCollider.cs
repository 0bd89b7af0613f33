namespace KestoEngine
{
    // The engine's MeshCollider component; its script members come with the physics bindings.
    public class MeshCollider : Collider
    {
    }
}
