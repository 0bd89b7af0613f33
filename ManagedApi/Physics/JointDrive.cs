using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A joint drive: the targets it pursues, its spring and damper and its largest force.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct JointDrive
    {
        internal JointDriveMode m_Mode;
        internal float m_PositionSpring;
        internal float m_PositionDamper;
        internal float m_MaximumForce;

        public JointDriveMode mode { get { return m_Mode; } set { m_Mode = value; } }

        public float positionSpring { get { return m_PositionSpring; } set { m_PositionSpring = value; } }

        public float positionDamper { get { return m_PositionDamper; } set { m_PositionDamper = value; } }

        // 0 in a script's new drive: such a drive applies no force until it is set.
        public float maximumForce { get { return m_MaximumForce; } set { m_MaximumForce = value; } }
    }
}
