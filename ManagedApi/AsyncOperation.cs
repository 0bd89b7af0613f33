using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // Work that finishes later (a level or asset load, an authorization request); a coroutine
    // that yields it resumes when it is done.
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
        // The engine's operation (the first field), written only by native code. This object
        // owns one reference of it, given back when it is finalized.
        internal IntPtr m_Ptr;

        public AsyncOperation()
        {
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalDestroy();

        ~AsyncOperation()
        {
            InternalDestroy();
        }

        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 0 to 1.
        public extern float progress
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int priority
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool allowSceneActivation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
