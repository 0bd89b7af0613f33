using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // A collider over a mesh's triangles, or over their convex hull.
    public partial class MeshCollider : Collider
    {
        // Null allowed; another mesh makes the shape again.
        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A second name for sharedMesh.
        public Mesh mesh
        {
            get { return sharedMesh; }
            set { sharedMesh = value; }
        }

        public extern bool convex
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool smoothSphereCollisions
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
