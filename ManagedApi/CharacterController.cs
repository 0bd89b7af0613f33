namespace KestoEngine
{
    // A capsule moved by the physics kit's controller; its script members come with the physics bindings.
    public class CharacterController : Collider
    {
    }
}
