namespace KestoEngine
{
    // Base of script classes whose objects live without a game object.
    public class ScriptableObject : Object
    {
    }
}
