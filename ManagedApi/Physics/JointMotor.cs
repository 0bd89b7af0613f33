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

        public float targetVelocity { get { return m_TargetVelocity; } set { m_TargetVelocity = value; } }

        public float force { get { return m_Force; } set { m_Force = value; } }

        // Stored as 1 or 0; read from the word's lowest byte.
        public bool freeSpin { get { return (m_FreeSpin & 0xff) != 0; } set { m_FreeSpin = value ? 1 : 0; } }
    }
}
