using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A hinge's two end stops in degrees, each with its bounce and a third value handed to the
    // physics kit with it (stored, never serialized).
    [StructLayout(LayoutKind.Sequential)]
    public partial struct JointLimits
    {
        internal float m_Min;
        internal float m_MinBounce;
        internal float m_MinHardness;
        internal float m_Max;
        internal float m_MaxBounce;
        internal float m_MaxHardness;

        public float min { get { return m_Min; } set { m_Min = value; } }

        public float minBounce { get { return m_MinBounce; } set { m_MinBounce = value; } }

        public float max { get { return m_Max; } set { m_Max = value; } }

        public float maxBounce { get { return m_MaxBounce; } set { m_MaxBounce = value; } }
    }
}
