using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The frame clock as scripts see it.
    public sealed class Time
    {
        // The time step of the current frame, in seconds.
        public static extern float deltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }
    }
}
