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
        int instanceID;
        internal IntPtr cachedPtr;

        public Object()
        {
        }

        public int GetInstanceID()
        {
            return instanceID;
        }

        // Stays the same after the native object is gone.
        public override int GetHashCode()
        {
            return instanceID;
        }

        // Anything that is not an engine object counts as null.
        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        // A destroyed object converts to false.
        public static implicit operator bool(Object exists)
        {
            if ((object)exists == null)
                return false;
            return exists.cachedPtr != IntPtr.Zero || !CompareBaseObjectsInternal(exists, null);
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

        // The engine clears cachedPtr when the native object goes away, so a wrapper that holds one
        // is alive; only the others (destroyed, not loaded yet, never bound) ask the engine.
        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            bool lhsNull = (object)lhs == null;
            if ((object)rhs == null)
            {
                if (lhsNull)
                    return true;
                if (lhs.cachedPtr != IntPtr.Zero)
                    return false;
            }
            else if (lhsNull)
            {
                if (rhs.cachedPtr != IntPtr.Zero)
                    return false;
            }
            else if (lhs.cachedPtr != IntPtr.Zero && rhs.cachedPtr != IntPtr.Zero)
                return lhs.instanceID == rhs.instanceID;
            return CompareBaseObjectsInternal(lhs, rhs);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);

        // The name; a component's is its game object's.
        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern HideFlags hideFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // "name (class)", or "null" once the native object is gone.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public override extern string ToString();

        // Clones the object (a game object or component with its whole hierarchy) at the position
        // and rotation.
        public static Object Instantiate(Object original, Vector3 position, Quaternion rotation)
        {
            CheckNullArgument(original, "The thing you want to instantiate is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The thing you want to clone is null.");
            return Internal_CloneSingle(original);
        }

        static Object Internal_InstantiateSingle(Object data, Vector3 pos, Quaternion rot)
        {
            return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_CloneSingle(Object data);

        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        // Destroyed at the first delayed-call pass after t seconds.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyObject(Object obj, float t);

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        // Keeps the object through level loads.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        // Active scene objects of the type, in instance id order.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            return objects.Length > 0 ? objects[0] : null;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindSceneObjectsOfType(Type type);

        // Scene objects and loaded assets, except those hidden from searches.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeIncludingAssets(Type type);

        public static Object[] FindObjectsOfTypeAll(Type type)
        {
            return Resources.FindObjectsOfTypeAll(type);
        }
    }
}
