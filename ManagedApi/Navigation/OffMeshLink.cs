using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The scene's owner of one baked off-mesh link.
    public sealed partial class OffMeshLink : Component
    {
        public extern bool activated
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool occupied
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Cost per unit length in place of the layer's; negative for none.
        public extern float costOverride
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
