using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // The mesh of a game object, handed to its mesh renderer.
    public sealed partial class MeshFilter : Component
    {
        // The filter's own copy of its mesh, made on first use.
        public extern Mesh mesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern Mesh sharedMesh
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }
    }
}
