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
    }
}
