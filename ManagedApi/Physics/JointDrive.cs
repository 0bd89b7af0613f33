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
    }
}
