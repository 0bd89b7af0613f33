using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The humanoid vocabulary: 54 human bones (24 body bones, then the left and the right
    // fingers) and 92 muscles, each muscle one axis of one bone.
    public class HumanTrait
    {
        public static extern int MuscleCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new array of the 92 muscle names in muscle order.
        public static extern string[] MuscleName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public static extern int BoneCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // A new array of the 54 bone names in bone order.
        public static extern string[] BoneName
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // The muscle of one axis (0 to 2) of a bone, or -1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int MuscleFromBone(int i, int dofIndex);

        // The bone a muscle moves, or -1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int BoneFromMuscle(int i);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool RequiredBone(int i);

        public static extern int RequiredBoneCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether the avatar's human gives bone i a collider.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern bool HasCollider(Avatar avatar, int i);

        // The default limits of muscle i, in degrees.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetMuscleDefaultMin(int i);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetMuscleDefaultMax(int i);
    }
}
