using System;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The base of managed objects that stand for a native object which is not an engine Object.
    // Equality is equality of the native pointer; a handle whose pointer is zero equals null.
    [StructLayout(LayoutKind.Sequential)]
    public class NativeHandleObject
    {
        // Set by the engine.
        internal IntPtr m_Ptr;

        public NativeHandleObject()
        {
        }

        public static bool operator ==(NativeHandleObject a, NativeHandleObject b)
        {
            object left = a;
            object right = b;
            if (left == null && right == null)
                return true;
            if (right != null)
                return left == null ? b.m_Ptr == IntPtr.Zero : b.m_Ptr == a.m_Ptr;
            return a.m_Ptr == IntPtr.Zero;
        }

        public static bool operator !=(NativeHandleObject a, NativeHandleObject b)
        {
            return !(a == b);
        }

        public static implicit operator bool(NativeHandleObject handle)
        {
            return handle != null;
        }

        public override bool Equals(object other)
        {
            return this == (other as NativeHandleObject);
        }

        public override int GetHashCode()
        {
            // Truncated, not checked: pointers above 2^31 are common here.
            return unchecked((int)m_Ptr.ToInt64());
        }
    }
}
