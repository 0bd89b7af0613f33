namespace KestoEngine
{
    // The engine's CapsuleCollider component; its script members come with the physics bindings.
    public class CapsuleCollider : Collider
    {
    }
}
