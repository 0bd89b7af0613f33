using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Draws its game object's interactive cloth.
    public partial class ClothRenderer : Renderer
    {
        // Whether the cloth sleeps while no camera sees the renderer.
        public extern bool pauseWhenNotVisible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
