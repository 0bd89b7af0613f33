using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The colour or depth buffer of a screen's rendering surface. The engine fills only the
    // buffer handle, which is pointer-sized.
    [StructLayout(LayoutKind.Sequential)]
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }
}
