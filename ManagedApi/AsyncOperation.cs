using System;

namespace KestoEngine
{
    // Work that finishes later (a level or asset load); a coroutine that yields it resumes when
    // it is done.
    public class AsyncOperation : YieldInstruction
    {
        // The engine's operation (the first field).
        internal IntPtr m_Ptr;
    }
}
