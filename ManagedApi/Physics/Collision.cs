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

        public IEnumerator GetEnumerator()
        {
            return contacts.GetEnumerator();
        }

        public Vector3 velocity { get { return m_RelativeVelocity; } }
        public Vector3 zeroVector { get { return Vector3.zero; } }

        public Component other
        {
            get { return m_Rigidbody != null ? (Component)m_Rigidbody : m_Collider; }
        }
    }
}
