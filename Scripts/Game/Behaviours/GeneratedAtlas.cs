using KestoEngine;

// An atlas whose texture is made when it wakes: square cells of flat colour, one cell to a
// sprite, in the order of the atlas's sprite list from the top-left, row by row. The atlas is
// the one on this object, or `atlas` when set (a stored atlas that never wakes by itself). A
// texture the content made (`texture`: the cells and pictures beside them) takes the place of
// the painted one.
public class GeneratedAtlas : MonoBehaviour
{
    public UISpriteAtlas atlas;
    public Texture2D texture;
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
        Texture2D made = texture != null ? texture : MakeTexture();
        var material = new Material(shader);
        material.name = name;
        material.mainTexture = made;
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
        var made = new Texture2D(textureSize, textureSize, TextureFormat.RGBA32, false);
        made.name = name;
        made.filterMode = FilterMode.Point;
        var pixels = new Color[textureSize * textureSize];
        PaintCells(pixels, textureSize, textureSize);
        made.SetPixels(pixels);
        made.Apply();
        return made;
    }

    // The cells' colours into pixels of a texture of the given size (rows from the bottom), its
    // top-left textureSize square.
    public void PaintCells(Color[] pixels, int width, int height)
    {
        for (int i = 0; i < cellColors.Length; ++i)
        {
            Rect cell = CellRect(i);
            int top = height - (int)cell.y - cellSize;
            for (int y = top; y < top + cellSize && y >= 0; ++y)
                for (int x = (int)cell.x; x < (int)cell.x + cellSize && x < width; ++x)
                    pixels[y * width + x] = cellColors[i];
        }
    }
}
