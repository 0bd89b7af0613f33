using System.Runtime.InteropServices;

namespace KestoEngine
{
    // How far a skinned cloth's vertex may leave its skinned position, and the sphere it is
    // kept out of. The engine finds the class by this name.
    [StructLayout(LayoutKind.Sequential)]
    public partial struct ClothSkinningCoefficient
    {
        public float maxDistance;
        public float maxDistanceBias;
        public float collisionSphereRadius;
        public float collisionSphereDistance;
    }
}
