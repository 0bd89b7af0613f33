using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // The managed side of an engine object. The engine reads and writes the two fields below
    // (in this order, first in the object): the instance id and the native object while bound.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        int m_InstanceID;
        IntPtr m_CachedPtr;

        public int GetInstanceID()
        {
            return m_InstanceID;
        }

        public override int GetHashCode()
        {
            return m_InstanceID;
        }

        public override bool Equals(object other)
        {
            Object engineObject = other as Object;
            if (other != null && engineObject == null)
                return false;
            return CompareBaseObjects(this, engineObject);
        }

        // A destroyed object converts to false.
        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        // A destroyed object equals null.
        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }

        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);
    }
}
