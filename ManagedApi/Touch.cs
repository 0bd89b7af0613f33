using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace KestoEngine
{
    // One finger on the screen, copied whole from the engine's touch table (32 bytes).
    [StructLayout(LayoutKind.Sequential)]
    public struct Touch
    {
        private int m_FingerId;
        private Vector2 m_Position;
        private Vector2 m_PositionDelta;
        private float m_TimeDelta;
        private int m_TapCount;
        private TouchPhase m_Phase;

        public int fingerId { get { return m_FingerId; } }
        // Screen pixels, origin at the bottom-left corner.
        public Vector2 position { get { return m_Position; } }
        // Pixels moved since the touch was last reported.
        public Vector2 deltaPosition { get { return m_PositionDelta; } }
        // Seconds since the touch was last reported.
        public float deltaTime { get { return m_TimeDelta; } }
        public int tapCount { get { return m_TapCount; } }
        public TouchPhase phase { get { return m_Phase; } }

        // The wrapper of the engine object at a native address; null for an address that holds none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern Object Internal_GetPtr(IntPtr pointer);
    }
}
