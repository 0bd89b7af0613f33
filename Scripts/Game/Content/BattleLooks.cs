using KestoEngine;

// The battle helpers' looks in the game sample: flat colour sprites of the UI atlas (panels,
// rows, gauges, buttons) and a block-glyph font over its white cell.
public static class BattleLooks
{
    public const string FontPath = "UI/BattleFont";
    // Every character the sample's labels print; each is a block over the UI atlas's white cell.
    const string Glyphs = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-_>.";

    // The battle's sprites in the UI atlas, one colour each.
    public static readonly string[] SpriteNames = {
        "panel_list", "panel_solo", "row", "window", "header", "header_final", "gauge", "button",
    };
    public static readonly Color[] SpriteColours = {
        new Color(0.10f, 0.14f, 0.30f, 1f), new Color(0.08f, 0.25f, 0.25f, 1f), new Color(0.25f, 0.30f, 0.45f, 1f),
        new Color(0.15f, 0.10f, 0.25f, 1f), new Color(0.40f, 0.10f, 0.10f, 1f), new Color(0.60f, 0.45f, 0.10f, 1f),
        new Color(1.00f, 0.80f, 0.20f, 1f), new Color(0.20f, 0.50f, 0.20f, 1f),
    };

    public static UISpriteAtlas atlas { get { return ScreenContent.UIAtlas; } }
    public static UITextFont font;

    // After ScreenContent.Build: the sprites join the UI atlas, and the font draws from it.
    public static void Make(ContentBuilder content)
    {
        ScreenContent.AddUISprites(SpriteNames, SpriteColours);
        var fontObject = new GameObject("BattleFont");
        font = fontObject.AddComponent<UITextFont>();
        BMGlyphTable data = font.glyphData;
        data.charSize = 8;
        data.texWidth = ScreenContent.UIAtlasTextureSize;
        data.texHeight = ScreenContent.UIAtlasTextureSize;
        // The white cell is the atlas's first, at its top-left.
        foreach (char c in Glyphs)
        {
            BMGlyph g = data.GetGlyph(c, true);
            g.x = 2;
            g.y = 2;
            g.width = 5;
            g.height = 6;
            g.advance = 7;
        }
        data.GetGlyph(' ', true).advance = 4;
        font.atlas = atlas;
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
