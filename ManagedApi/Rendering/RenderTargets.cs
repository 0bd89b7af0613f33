namespace KestoEngine
{
    // A texture cameras can render into.
    public class RenderTexture : Texture
    {
    }

    // A texture of six square faces.
    public sealed class Cubemap : Texture
    {
    }
}
