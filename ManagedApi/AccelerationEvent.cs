using System.Runtime.InteropServices;

namespace KestoEngine
{
    // One queued accelerometer sample (16 bytes).
    [StructLayout(LayoutKind.Sequential)]
    public struct AccelerationEvent
    {
        private Vector3 m_Acceleration;
        private float m_TimeDelta;

        // In units of gravity.
        public Vector3 acceleration { get { return m_Acceleration; } }
        // Seconds covered by the sample.
        public float deltaTime { get { return m_TimeDelta; } }
    }
}
