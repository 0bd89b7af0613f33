using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // An event on a clip's time line as handed to a handler. m_Ptr is the engine's record while
    // the call runs and zero afterwards; m_Source tells events made by scripts (1) from the ones
    // the engine made for a call (0).
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal IntPtr m_Ptr;
        internal int m_Source;
    }
}
