using System.Runtime.InteropServices;

namespace KestoEngine
{
    // A tire's force over its slip, copied whole to and from the wheel.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct WheelFrictionCurve
    {
        internal float m_ExtremumSlip;
        internal float m_ExtremumValue;
        internal float m_AsymptoteSlip;
        internal float m_AsymptoteValue;
        internal float m_StiffnessFactor;
    }
}
