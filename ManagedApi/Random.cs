using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The engine's process-wide pseudo-random generator; its state is native.
    public sealed class Random
    {
        public Random()
        {
        }

        // The generator's first state word: the last seed until the next draw.
        public static extern int seed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // Between min and max, both included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // From min to max - 1; from max + 1 to min when min > max; min when they are equal.
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);

        // In [0, 1], both included.
        public static extern float value
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A point inside or on the unit sphere.
        public static extern Vector3 insideUnitSphere
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetRandomUnitCircle(out Vector2 output);

        // A point inside or on the unit circle.
        public static Vector2 insideUnitCircle
        {
            get
            {
                Vector2 point = new Vector2(0.0f, 0.0f);
                GetRandomUnitCircle(out point);
                return point;
            }
        }

        // A point on the unit sphere.
        public static extern Vector3 onUnitSphere
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A unit rotation with w >= 0 (not uniformly distributed).
        public static extern Quaternion rotation
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A uniformly distributed unit rotation with w >= 0.
        public static extern Quaternion rotationUniform
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static float RandomRange(float min, float max)
        {
            return Range(min, max);
        }

        public static int RandomRange(int min, int max)
        {
            return Range(min, max);
        }
    }
}
