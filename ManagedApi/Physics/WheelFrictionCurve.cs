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

        public float extremumSlip { get { return m_ExtremumSlip; } set { m_ExtremumSlip = value; } }

        public float extremumValue { get { return m_ExtremumValue; } set { m_ExtremumValue = value; } }

        public float asymptoteSlip { get { return m_AsymptoteSlip; } set { m_AsymptoteSlip = value; } }

        public float asymptoteValue { get { return m_AsymptoteValue; } set { m_AsymptoteValue = value; } }

        public float stiffnessFactor { get { return m_StiffnessFactor; } set { m_StiffnessFactor = value; } }
    }
}
