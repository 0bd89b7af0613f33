using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The frame clock as scripts see it; the clock itself is the engine's time manager.
    // All times are seconds.
    public sealed class Time
    {
        public Time()
        {
        }

        // The current frame's time; inside a fixed step, that step's time.
        public static extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // time less the frame time at which the last level finished loading.
        public static extern float timeSinceLevelLoad
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The scaled time step of the current frame; inside a fixed step, the fixed step.
        public static extern float deltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The time of the latest fixed step.
        public static extern float fixedTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The fixed step, clamped to 0.0001 .. 10; raises maximumDeltaTime when it is larger.
        public static extern float fixedDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // The largest real interval one frame advances the clock by; never below fixedDeltaTime.
        public static extern float maximumDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern float smoothDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 0 .. 100; a value outside (or not a number) is logged and ignored.
        public static extern float timeScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static extern int frameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int renderedFrameCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Real seconds since the clock started, whatever the time scale.
        public static extern float realtimeSinceStartup
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // 1 or more: every frame advances by timeScale / captureFramerate; below 1: off.
        public static extern int captureFramerate
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
