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
    }
}
