using KestoEngine;

// The font every label of the game prints with: DejaVu Sans baked at build time into a glyph
// texture of its own (found through fontconfig, so no font file ships with the sources), kept as
// the prefab "UI/GameFont". A label's transform scale is its line height in screen pixels.
//
// -option nofont=1 builds the folder as if the font were lost: the labels have none, the start-up
// check logs its one error and the pages open without text.
public static class GameFont
{
    public const string Path = "UI/GameFont";
    public const string Family = "DejaVu Sans";
    // Baked at the size most labels print at, so that they draw glyphs one texel a pixel.
    public const int PixelSize = 20;
    // Line heights in screen pixels: most labels, titles, and the small print of rows and frames.
    public const float Body = 24f;
    public const float Title = 34f;
    public const float Small = 20f;

    public const string CaptionName = "Caption";

    public static UITextFont font;
    // The bake itself, for pictures that print words at build time.
    public static BakedFont baked;

    public static void Make(ContentBuilder content, Shader shader)
    {
        font = null;
        baked = null;
        if (content.Option("nofont") == "1")
            return;
        var printable = new System.Text.StringBuilder();
        for (char c = ' '; c <= '~'; ++c)
            printable.Append(c);
        baked = content.BakeSystemFont(Family, PixelSize, PlainLooks.FontCharacters(content, printable.ToString()));
        UITextFont made = content.UIKitFont("GameFont", baked, shader);
        content.Prefab(Path, made.gameObject);
        font = made;
    }

    // A label kept to one line of at most width screen pixels: a longer text is cut at the
    // character that overflows.
    public static UILabelWidget OneLine(UILabelWidget label, int width)
    {
        label.wrapWidth = width;
        label.lineLimit = 1;
        return label;
    }

    // A caption centred on a button whose own scale is its size: the child's scale undoes the
    // button's, so the text keeps its line height and hides and shows with the button.
    public static UILabelWidget Caption(GameObject button, string text, int depth)
    {
        var go = new GameObject(CaptionName);
        go.transform.parent = button.transform;
        go.layer = button.layer;
        Vector3 size = button.transform.localScale;
        UILabelWidget label = Label(go, text, Vector3.zero, Body, depth);
        go.transform.localScale = new Vector3(Body / size.x, Body / size.y, 1f);
        return label;
    }

    // The label on go printing text in the game's font, white outlined in black, centred on its
    // place, lineHeight screen pixels a line. Labels lie 2 units in front of their parent so that
    // the glyphs' batch is drawn after the atlas's sprites of the same panel.
    public static UILabelWidget Label(GameObject go, string text, Vector3 place, float lineHeight, int depth)
    {
        UILabelWidget label = go.GetComponent<UILabelWidget>();
        if (label == null)
            label = go.AddComponent<UILabelWidget>();
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.Center;
        label.text = text;
        label.depth = depth;
        label.color = Color.white;
        // A dark outline keeps white text readable on the light entries and highlights too.
        label.effect = UILabelWidget.TextEffect.Outline;
        label.effectTint = new Color(0.05f, 0.05f, 0.1f, 1f);
        go.transform.localPosition = new Vector3(place.x, place.y, place.z - 2f);
        go.transform.localScale = new Vector3(lineHeight, lineHeight, 1f);
        return label;
    }
}
