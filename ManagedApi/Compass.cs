using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The device's heading updates.
    public sealed class Compass
    {
        public Compass()
        {
        }

        // Degrees.
        public extern float magneticHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern float trueHeading
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern Vector3 rawVector
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        // Seconds since 1970-01-01.
        public extern double timestamp
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
