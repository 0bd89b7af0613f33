using KestoEngine;

// The battle helpers' looks in the game sample: flat colour sprites of the UI atlas (panels,
// rows, gauges, buttons) and labels of the game's font.
public static class BattleLooks
{
    // The battle's sprites in the UI atlas, one colour each.
    public static readonly string[] SpriteNames = {
        "panel_list", "panel_solo", "row", "window", "header", "header_final", "gauge", "button",
        "fusion_gauge", "fusion_gauge_back", "fusion_flash",
    };
    public static readonly Color[] SpriteColours = {
        new Color(0.10f, 0.14f, 0.30f, 1f), new Color(0.08f, 0.25f, 0.25f, 1f), new Color(0.25f, 0.30f, 0.45f, 1f),
        new Color(0.15f, 0.10f, 0.25f, 1f), new Color(0.40f, 0.10f, 0.10f, 1f), new Color(0.60f, 0.45f, 0.10f, 1f),
        new Color(1.00f, 0.80f, 0.20f, 1f), new Color(0.20f, 0.50f, 0.20f, 1f),
        new Color(0.30f, 0.90f, 1.00f, 1f), new Color(0.08f, 0.08f, 0.20f, 1f), new Color(1.00f, 0.95f, 0.70f, 1f),
    };

    public static UISpriteAtlas atlas { get { return ScreenContent.UIAtlas; } }
    public static UITextFont font { get { return GameFont.font; } }

    // After ScreenContent.Build: the sprites join the UI atlas.
    public static void Make(ContentBuilder content)
    {
        ScreenContent.AddUISprites(SpriteNames, SpriteColours);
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
        return CellPictures.SliceIfStretched(sprite);
    }

    // A label of the game's font, centred on its place, a line 24 screen pixels high.
    public static UILabelWidget Label(GameObject go, string text, Vector3 place, int depth)
    {
        return GameFont.Label(go, text, place, GameFont.Body, depth);
    }
}
