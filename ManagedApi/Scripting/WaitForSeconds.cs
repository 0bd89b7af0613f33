namespace KestoEngine
{
    // Resumes the coroutine after the given seconds of game time, after Update.
    public sealed class WaitForSeconds : YieldInstruction
    {
        // Read by the engine (the first field).
        internal float m_Seconds;

        public WaitForSeconds(float seconds)
        {
            m_Seconds = seconds;
        }
    }
}
