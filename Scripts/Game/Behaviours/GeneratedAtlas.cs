using KestoEngine;

// An atlas whose texture is made when it wakes: square cells of flat colour, one cell to a
// sprite, in the order of the atlas's sprite list from the top-left, row by row. The atlas is
// the one on this object, or `atlas` when set (a stored atlas that never wakes by itself).
public class GeneratedAtlas : MonoBehaviour
{
    public UISpriteAtlas atlas;
    public Shader shader;
    public int textureSize = 256;
    public int cellSize = 32;
    public Color[] cellColors = new Color[0];

    void Awake()
    {
        if (atlas == null)
            atlas = GetComponent<UISpriteAtlas>();
        if (atlas == null || shader == null)
        {
            Debug.LogError("GeneratedAtlas: " + name + " needs an atlas and a shader");
            return;
        }
        Texture2D texture = MakeTexture();
        var material = new Material(shader);
        material.name = name;
        material.mainTexture = texture;
        atlas.material = material;
    }

    // The cell of sprite `index`, in pixels from the texture's top-left.
    public Rect CellRect(int index)
    {
        int perRow = textureSize / cellSize;
        return new Rect((index % perRow) * cellSize, (index / perRow) * cellSize, cellSize, cellSize);
    }

    public Texture2D MakeTexture()
    {
        var texture = new Texture2D(textureSize, textureSize, TextureFormat.RGBA32, false);
        texture.name = name;
        texture.filterMode = FilterMode.Point;
        var pixels = new Color[textureSize * textureSize];
        for (int i = 0; i < cellColors.Length; ++i)
        {
            Rect cell = CellRect(i);
            // Texture rows run from the bottom.
            int top = textureSize - (int)cell.y - cellSize;
            for (int y = top; y < top + cellSize && y >= 0; ++y)
                for (int x = (int)cell.x; x < (int)cell.x + cellSize && x < textureSize; ++x)
                    pixels[y * textureSize + x] = cellColors[i];
        }
        texture.SetPixels(pixels);
        texture.Apply();
        return texture;
    }
}
