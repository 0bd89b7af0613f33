namespace KestoEngine
{
    // The renderer of a mesh filter's mesh.
    public sealed partial class MeshRenderer : Renderer
    {
    }
}
