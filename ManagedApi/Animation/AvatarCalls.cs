using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The avatar's script calls: whether it can be animated, and the human's limits and
    // parameters. Made by the avatar builder or loaded with a model.
    public sealed partial class Avatar : Object
    {
        private Avatar()
        {
        }

        // Whether the avatar holds a skeleton to animate.
        public extern bool isValid
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether it is valid and has human bones.
        public extern bool isHuman
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The limits of one muscle of the human, in degrees.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void SetMuscleMinMax(int muscleId, float min, float max);

        // One of the human's twist, stretch and feet-spacing parameters (0 to 6).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void SetParameter(int parameterId, float value);
    }
}
