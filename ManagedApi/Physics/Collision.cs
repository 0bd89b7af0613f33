using System;
using System.Collections;

namespace KestoEngine
{
    // What a collision message hands to scripts. The engine writes the fields directly.
    public class Collision
    {
        internal Vector3 m_RelativeVelocity;
        internal Rigidbody m_Rigidbody;
        internal Collider m_Collider;
        internal ContactPoint[] m_Contacts;

        public Collision()
        {
        }

        public Vector3 relativeVelocity { get { return m_RelativeVelocity; } }
        public Rigidbody rigidbody { get { return m_Rigidbody; } }
        public Collider collider { get { return m_Collider; } }

        // The other party's body when it has a live one, else its collider; raise when that is
        // null.
        public Transform transform
        {
            get { return m_Rigidbody != null ? m_Rigidbody.transform : m_Collider.transform; }
        }

        public GameObject gameObject
        {
            get { return m_Rigidbody != null ? m_Rigidbody.gameObject : m_Collider.gameObject; }
        }

        public ContactPoint[] contacts { get { return m_Contacts; } }

        // Walks the array as its own enumerator does, but reads each element directly: the
        // array's enumerator boxes every element through a runtime call.
        public IEnumerator GetEnumerator()
        {
            ContactPoint[] array = contacts;
            if (array == null)
                throw new NullReferenceException();
            return new ContactEnumerator(array);
        }

        sealed class ContactEnumerator : IEnumerator, ICloneable
        {
            readonly ContactPoint[] m_Array;
            int m_Index;

            internal ContactEnumerator(ContactPoint[] array)
            {
                m_Array = array;
                m_Index = -1;
            }

            public object Current
            {
                get
                {
                    if (m_Index < 0)
                        throw new InvalidOperationException("Enumeration has not started. Call MoveNext.");
                    if (m_Index >= m_Array.Length)
                        throw new InvalidOperationException("Enumeration already finished.");
                    return m_Array[m_Index];
                }
            }

            public bool MoveNext()
            {
                if (m_Index < m_Array.Length)
                {
                    m_Index++;
                    return m_Index < m_Array.Length;
                }
                return false;
            }

            public void Reset()
            {
                m_Index = -1;
            }

            public object Clone()
            {
                return MemberwiseClone();
            }
        }

        public Vector3 velocity { get { return m_RelativeVelocity; } }
        public Vector3 zeroVector { get { return Vector3.zero; } }

        public Component other
        {
            get { return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider; }
        }
    }
}
