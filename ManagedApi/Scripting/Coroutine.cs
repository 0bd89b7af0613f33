using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The handle of a running coroutine, made by the engine; yielding it waits for that
    // coroutine to finish.
    public sealed class Coroutine : YieldInstruction
    {
        // The engine's coroutine record (the first field).
        internal IntPtr m_Ptr;

        private Coroutine()
        {
        }

        ~Coroutine()
        {
            ReleaseCoroutine();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();

        // One step of a compiler-made iterator for the engine, in a single call: its Current
        // after MoveNext, or the iterator itself once it has ended.
        static object Step(System.Collections.IEnumerator routine)
        {
            return routine.MoveNext() ? routine.Current : routine;
        }
    }
}
