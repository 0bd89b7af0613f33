namespace KestoEngine
{
    // Resumes the coroutine after this frame has been rendered.
    public sealed class WaitForEndOfFrame : YieldInstruction
    {
        public WaitForEndOfFrame()
        {
        }
    }
}
