// How ContentBuilder.Texture makes a texture of an image file.
public sealed class TextureImport
{
    // RGBA32, RGB24 or Alpha8 (the image's alpha alone).
    public KestoEngine.TextureFormat format = KestoEngine.TextureFormat.RGBA32;
    public bool mipmaps = false;
    public KestoEngine.TextureWrapMode wrapMode = KestoEngine.TextureWrapMode.Repeat;
    public KestoEngine.FilterMode filterMode = KestoEngine.FilterMode.Bilinear;
    // Whether the game's scripts may read its pixels (GetPixel, GetPixels).
    public bool readable = false;
}
