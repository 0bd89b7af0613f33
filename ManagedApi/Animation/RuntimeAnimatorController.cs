namespace KestoEngine
{
    // The controller asset an animator plays: its state machines, parameters and clips.
    public partial class RuntimeAnimatorController : Object
    {
    }
}
