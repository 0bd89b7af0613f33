using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Makes avatars from a hierarchy in the scene. A description that does not fit the
    // hierarchy is logged as an error; the avatar is returned either way (then not valid).
    public class AvatarBuilder
    {
        // A humanoid: the description's human bones name the transforms below the game object,
        // its skeleton bones give their default pose.
        public static Avatar BuildHumanAvatar(GameObject go, HumanDescription monoHumanDescription)
        {
            return BuildHumanAvatar(go, ref monoHumanDescription);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Avatar BuildHumanAvatar(GameObject go, ref HumanDescription monoHumanDescription);

        // Every transform of the hierarchy; the root motion transform's name may be empty.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Avatar BuildGenericAvatar(GameObject go, string rootMotionTransformName);
    }
}
