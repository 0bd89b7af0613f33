using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The probe positions of a scene, edited in a scene editor; the player keeps none.
    public sealed class LightProbeGroup : Behaviour
    {
        public extern Vector3[] probePositions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
