namespace KestoEngine
{
    // The engine's WheelCollider component; its script members come with the physics bindings.
    public class WheelCollider : Collider
    {
    }
}
