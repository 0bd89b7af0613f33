namespace KestoEngine
{
    // A surface of the physics world; its script members come with the physics bindings.
    public class Collider : Component
    {
    }
}
