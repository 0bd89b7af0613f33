using KestoEngine;

// The battle helpers' looks in the game sample: one generated atlas of flat colour cells (panels,
// rows, gauges, buttons, the creature icons the sample shows) and a block-glyph font over its
// white cell, drawn with the UI kit's shader.
public static class BattleLooks
{
    public const string AtlasPath = "UI/BattleAtlas";
    public const string FontPath = "UI/BattleFont";
    const int Size = 512;
    const int Cell = 64;
    // Every character the sample's labels print; each is a block over the white cell.
    const string Glyphs = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-_>.";

    // Sprite names and their colours, one cell each after the white one.
    public static readonly string[] SpriteNames = {
        "panel_list", "panel_solo", "row", "window", "header", "header_final", "gauge", "button",
        "mk0001_sic", "mk0002_sic", "mk0020_sic", "mk0030_sic", "mk0031_sic",
    };
    public static readonly Color[] SpriteColours = {
        new Color(0.10f, 0.14f, 0.30f, 1f), new Color(0.08f, 0.25f, 0.25f, 1f), new Color(0.25f, 0.30f, 0.45f, 1f),
        new Color(0.15f, 0.10f, 0.25f, 1f), new Color(0.40f, 0.10f, 0.10f, 1f), new Color(0.60f, 0.45f, 0.10f, 1f),
        new Color(1.00f, 0.80f, 0.20f, 1f), new Color(0.20f, 0.50f, 0.20f, 1f),
        new Color(1.00f, 0.50f, 0.00f, 1f), new Color(0.20f, 0.80f, 0.40f, 1f), new Color(0.80f, 0.20f, 0.60f, 1f),
        new Color(0.60f, 0.40f, 1.00f, 1f), new Color(0.40f, 0.80f, 1.00f, 1f),
    };

    public static UISpriteAtlas atlas;
    public static UITextFont font;

    // The cell of entry i (0 is white): a column and a row from the bottom, and the same colour in
    // the mirrored row, so that either row order reads it.
    static void Paint(Color[] pixels, int i, Color colour)
    {
        int column = i % (Size / Cell);
        int row = i / (Size / Cell);
        foreach (int r in new[] { row, Size / Cell - 1 - row })
            for (int y = 0; y < Cell; ++y)
                for (int x = 0; x < Cell; ++x)
                    pixels[(r * Cell + y) * Size + column * Cell + x] = colour;
    }

    static Rect CellRect(int i)
    {
        int column = i % (Size / Cell);
        int row = i / (Size / Cell);
        return new Rect(column * Cell + 4, row * Cell + 4, Cell - 8, Cell - 8);
    }

    public static void Make(ContentBuilder content)
    {
        Shader shader = content.Shader("Shaders/VertexColor.shader");
        Color[] pixels = new Color[Size * Size];
        for (int p = 0; p < pixels.Length; ++p)
            pixels[p] = new Color(0f, 0f, 0f, 0f);
        Paint(pixels, 0, Color.white);
        for (int i = 0; i < SpriteColours.Length; ++i)
            Paint(pixels, i + 1, SpriteColours[i]);
        Texture2D texture = new Texture2D(Size, Size);
        texture.name = "Battle Atlas";
        texture.filterMode = FilterMode.Point;
        texture.SetPixels(pixels);
        texture.Apply();
        content.Resource("UI/BattleAtlasTexture", texture);
        Material material = new Material(shader);
        material.name = "Battle Atlas";
        material.mainTexture = texture;
        content.Resource("UI/BattleAtlasMaterial", material);

        var atlasObject = new GameObject("BattleAtlas");
        atlas = atlasObject.AddComponent<UISpriteAtlas>();
        atlas.material = material;
        for (int i = 0; i < SpriteNames.Length; ++i)
        {
            var sprite = new UISpriteAtlas.Sprite();
            sprite.name = SpriteNames[i];
            sprite.outerRect = CellRect(i + 1);
            sprite.innerRect = sprite.outerRect;
            atlas.spriteList.Add(sprite);
        }
        content.Prefab(AtlasPath, atlasObject);

        var fontObject = new GameObject("BattleFont");
        font = fontObject.AddComponent<UITextFont>();
        BMGlyphTable data = font.glyphData;
        data.charSize = 8;
        data.texWidth = Size;
        data.texHeight = Size;
        foreach (char c in Glyphs)
        {
            BMGlyph g = data.GetGlyph(c, true);
            g.x = 1;
            g.y = 1;
            g.width = 5;
            g.height = 6;
            g.advance = 7;
        }
        data.GetGlyph(' ', true).advance = 4;
        font.material = material;
        content.Prefab(FontPath, fontObject);
    }

    // A sprite of the atlas at a place, size and depth.
    public static UISpriteWidget Sprite(GameObject go, string name, Vector3 place, Vector2 size, int depth)
    {
        UISpriteWidget sprite = go.GetComponent<UISpriteWidget>();
        if (sprite == null)
            sprite = go.AddComponent<UISpriteWidget>();
        sprite.atlas = atlas;
        sprite.spriteName = name;
        sprite.depth = depth;
        go.transform.localPosition = place;
        go.transform.localScale = new Vector3(size.x, size.y, 1f);
        return sprite;
    }

    // A label of the block font, centred on its place, 3 screen pixels a font pixel.
    public static UILabelWidget Label(GameObject go, string text, Vector3 place, int depth)
    {
        UILabelWidget label = go.GetComponent<UILabelWidget>();
        if (label == null)
            label = go.AddComponent<UILabelWidget>();
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.Center;
        label.text = text;
        label.depth = depth;
        label.color = Color.white;
        go.transform.localPosition = place;
        go.transform.localScale = new Vector3(24f, 24f, 1f);
        return label;
    }
}
