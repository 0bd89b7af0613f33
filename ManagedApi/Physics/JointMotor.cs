using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A motor driving a joint towards a speed (degrees per second for a hinge); free spin is a
    // 32-bit word, 1 or 0, as the joint holds it.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct JointMotor
    {
        internal float m_TargetVelocity;
        internal float m_Force;
        internal int m_FreeSpin;
    }
}
