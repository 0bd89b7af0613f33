using KestoEngine;

// The sample's atlases have no texture file yet (the data tool stores no textures): on Awake
// this paints each sprite's cell of its atlas (a stored atlas the scene refers to, or the one on
// its own object) in its colour on a texture and gives the atlas a material of the UI shader.
public class SampleAtlasPainter : MonoBehaviour
{
    public const string ShaderName = "Kesto UI/Vertex Color";

    public UISpriteAtlas atlas;
    public Color[] cellColours = new Color[0];
    public int textureSize = 128;

    void Awake()
    {
        if (atlas == null)
            atlas = GetComponent<UISpriteAtlas>();
        var texture = new Texture2D(textureSize, textureSize);
        var pixels = new Color[textureSize * textureSize];
        for (int i = 0; i < atlas.spriteList.Count && i < cellColours.Length; ++i)
        {
            Rect r = atlas.spriteList[i].outerRect;
            // Cells are in pixels from the top-left; texture rows count from the bottom.
            for (int y = (int)r.y; y < (int)(r.y + r.height); ++y)
                for (int x = (int)r.x; x < (int)(r.x + r.width); ++x)
                    pixels[(textureSize - 1 - y) * textureSize + x] = cellColours[i];
        }
        texture.SetPixels(pixels);
        texture.filterMode = FilterMode.Point;
        texture.Apply();
        var material = new Material(Shader.Find(ShaderName));
        material.name = name;
        material.mainTexture = texture;
        atlas.material = material;
    }
}
