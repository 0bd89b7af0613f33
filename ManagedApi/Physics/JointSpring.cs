using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A spring pulling a joint towards a position (an angle in degrees for a hinge); also the
    // wheel's suspension.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct JointSpring
    {
        public float spring;
        public float damper;
        public float targetPosition;
    }
}
