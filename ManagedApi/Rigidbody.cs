namespace KestoEngine
{
    // A body of the physics world; its script members come with the physics bindings.
    public class Rigidbody : Component
    {
    }
}
