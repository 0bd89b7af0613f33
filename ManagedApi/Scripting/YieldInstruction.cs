namespace KestoEngine
{
    // Base of the values a coroutine yields to tell the engine when to resume it.
    public class YieldInstruction
    {
    }
}
