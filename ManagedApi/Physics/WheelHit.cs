using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A wheel's ground contact, written by the engine field by field: fifteen values, then the
    // collider the wheel touches.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct WheelHit
    {
        internal Vector3 m_Point;
        internal Vector3 m_Normal;
        internal Vector3 m_ForwardDir;
        internal Vector3 m_SidewaysDir;
        internal float m_Force;
        internal float m_ForwardSlip;
        internal float m_SidewaysSlip;
        internal Collider m_Collider;

        public Collider collider { get { return m_Collider; } set { m_Collider = value; } }

        public Vector3 point { get { return m_Point; } set { m_Point = value; } }

        public Vector3 normal { get { return m_Normal; } set { m_Normal = value; } }

        public Vector3 forwardDir { get { return m_ForwardDir; } set { m_ForwardDir = value; } }

        public Vector3 sidewaysDir { get { return m_SidewaysDir; } set { m_SidewaysDir = value; } }

        public float force { get { return m_Force; } set { m_Force = value; } }

        public float forwardSlip { get { return m_ForwardSlip; } set { m_ForwardSlip = value; } }

        public float sidewaysSlip { get { return m_SidewaysSlip; } set { m_SidewaysSlip = value; } }
    }
}
