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

        // The weights of the hit triangle's three vertices; a sweep's hit reads (1, 0, 0). Set,
        // the last two are kept and the first follows from them.
        public Vector3 barycentricCoordinate
        {
            get { return new Vector3(1.0f - (m_UV.y + m_UV.x), m_UV.x, m_UV.y); }
            set { m_UV = new Vector2(value.y, value.z); }
        }

        public float distance { get { return m_Distance; } set { m_Distance = value; } }

        public int triangleIndex { get { return m_FaceID; } }

        public Vector2 textureCoord
        {
            get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 0); }
        }

        public Vector2 textureCoord2
        {
            get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1); }
        }

        public Vector2 secondaryTextureCoord
        {
            get { return CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1); }
        }

        // The second channel placed in the lightmap tile of the collider's renderer; raises for a
        // null collider.
        public Vector2 lightmapCoord
        {
            get
            {
                Vector2 coord = CalculateRaycastTexCoord(m_Collider, m_UV, m_Point, m_FaceID, 1);
                Renderer renderer = m_Collider.renderer;
                if (renderer != null)
                {
                    Vector4 tiling = renderer.lightmapTilingOffset;
                    coord.x = coord.x * tiling.x + tiling.z;
                    coord.y = coord.y * tiling.y + tiling.w;
                }
                return coord;
            }
        }

        // Null when nothing was hit.
        public Collider collider { get { return m_Collider; } }

        // The body the hit collider is attached to, or null.
        public Rigidbody rigidbody
        {
            get { return m_Collider != null ? m_Collider.attachedRigidbody : null; }
        }

        // The body's transform when the collider has one, else the collider's own.
        public Transform transform
        {
            get
            {
                Rigidbody body = rigidbody;
                if (body != null)
                    return body.transform;
                if (m_Collider != null)
                    return m_Collider.transform;
                return null;
            }
        }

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
