using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A limit (degrees for angular limits, a distance for the linear one) with its bounce and
    // the spring and damper of a soft limit.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct SoftJointLimit
    {
        internal float m_Limit;
        internal float m_Bounciness;
        internal float m_Spring;
        internal float m_Damper;

        public float limit { get { return m_Limit; } set { m_Limit = value; } }

        public float spring { get { return m_Spring; } set { m_Spring = value; } }

        public float damper { get { return m_Damper; } set { m_Damper = value; } }

        public float bounciness { get { return m_Bounciness; } set { m_Bounciness = value; } }

        // A second name for bounciness.
        public float bouncyness { get { return m_Bounciness; } set { m_Bounciness = value; } }
    }
}
