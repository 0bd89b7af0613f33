using KestoEngine;

// The UI sample's text page, one unit a pixel by the UI camera's screen height (x -320..320, y
// -480..480 from the centre, y up): a font drawn from the sample atlas, its glyph region the
// sprite "Font" (64 x 64 from the texture's top-left) padded by half its width on the right, so
// that the region is 96 pixels wide and the glyphs are trimmed to the sprite. Its label "ab:)",
// two pixels a texel, shows:
//
// - "a", 16 texels of the Red cell from the region's corner, advancing 18;
// - "b", 16 texels of the Frame's yellow centre from x 56, trimmed at the sprite's edge to 8,
//   kerned by -6 after "a";
// - ":)", an inline symbol drawing the Violet sprite (32 x 32) in the text.
public class SampleUIPageText : MonoBehaviour
{
    public const int UILayer = 8;

    UITextFont mFont;
    int mFrame;

    static UISpriteAtlas.Sprite Cell(string name, float x, float y, float w, float h)
    {
        var s = new UISpriteAtlas.Sprite();
        s.name = name;
        s.outerRect = new Rect(x, y, w, h);
        s.innerRect = new Rect(x, y, w, h);
        return s;
    }

    static BMGlyph Glyph(BMGlyphTable data, char c, int x, int y)
    {
        BMGlyph g = data.GetGlyph(c, true);
        g.x = x;
        g.y = y;
        g.width = 16;
        g.height = 16;
        g.advance = 18;
        return g;
    }

    void Start()
    {
        Time.captureFramerate = 50;
        GameObject uiCamera = GameObject.Find("UI Camera");
        uiCamera.AddComponent<UIScreenHeightCamera>();

        Shader shader = Shader.Find("Kesto UI/Vertex Color");
        Texture cells = Resources.Load("ui/sample atlas") as Texture;
        var material = new Material(shader);
        material.name = "Sample UI Page Atlas";
        material.mainTexture = cells;
        UISpriteAtlas atlas = new GameObject("Sample UI Page Atlas").AddComponent<UISpriteAtlas>();
        atlas.material = material;
        UISpriteAtlas.Sprite fontSprite = Cell("Font", 0, 0, 64, 64);
        fontSprite.padRight = 0.5f;
        atlas.spriteList.Add(fontSprite);
        atlas.spriteList.Add(Cell("Violet", 64, 64, 32, 32));

        var fontObject = new GameObject("Sample UI Page Font");
        fontObject.SetActive(false);
        UITextFont font = fontObject.AddComponent<UITextFont>();
        BMGlyphTable data = font.glyphData;
        data.charSize = 16;
        data.texWidth = 96;
        data.texHeight = 64;
        Glyph(data, 'a', 0, 0);
        Glyph(data, 'b', 56, 20).SetKerning('a', -6);
        font.atlas = atlas;
        font.atlasSpriteName = "Font";
        font.BindSymbol(":)", "Violet");
        fontObject.SetActive(true);

        var root = new GameObject("Sample UI Page Root");
        root.layer = UILayer;
        root.AddComponent<UIWidgetPanel>();
        UILabelWidget label = UITools.CreateWidget<UILabelWidget>(root);
        label.name = "Sample UI Page Label";
        label.textFont = font;
        label.pivot = UIWidget.PivotPoint.TopLeft;
        label.transform.localPosition = new Vector3(-200f, 200f, 0f);
        label.transform.localScale = new Vector3(32f, 32f, 1f);
        label.text = "ab:)";
        mFont = font;
    }

    // The glyphs are trimmed when the label first draws from the font's region.
    void LateUpdate()
    {
        if (++mFrame != 3)
            return;
        BMGlyph b = mFont.glyphData.GetGlyph('b', false);
        BMInlineSymbol symbol = mFont.LookupSymbol(":)", false);
        Vector2 size = mFont.MeasureText("ab:)", true, UITextFont.SymbolTint.White);
        Debug.Log("ui page text b=" + b.x + "," + b.width + " kerning=" + b.GetKerning('a')
            + " symbol=" + (symbol != null && symbol.isValid ? symbol.width + "x" + symbol.height + " advance=" + symbol.advance : "none")
            + " width=" + size.x * 16f);
    }
}
