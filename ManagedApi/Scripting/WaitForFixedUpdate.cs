namespace KestoEngine
{
    // Resumes the coroutine after the next fixed step.
    public sealed class WaitForFixedUpdate : YieldInstruction
    {
        public WaitForFixedUpdate()
        {
        }
    }
}
