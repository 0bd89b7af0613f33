using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // Where a query touched which collider. The engine writes the record field by field: the
    // order and widths are the native record's, the collider slot last.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct RaycastHit
    {
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal int m_FaceID;
        internal float m_Distance;
        internal Vector2 m_UV;
        internal Collider m_Collider;

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }

        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }

        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        public int triangleIndex { get { return m_FaceID; } }

        // Null when nothing was hit.
        public Collider collider { get { return m_Collider; } }

        // The coordinate of UV channel 0 or 1 at a hit; (0, 0) for a null or gone collider and
        // for surfaces without one.
        static Vector2 CalculateRaycastTexCoord(Collider collider, Vector2 uv, Vector3 point, int face, int textureCoord)
        {
            Vector2 value;
            INTERNAL_CALL_CalculateRaycastTexCoord(out value, collider, ref uv, ref point, face, textureCoord);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_CalculateRaycastTexCoord(out Vector2 value, Collider collider, ref Vector2 uv, ref Vector3 point,
            int face, int textureCoord);
    }
}
