using KestoEngine;

// The UI sample's bitmap font: the glyph texture and table the sample writer baked from DejaVu
// Sans ("ui/sample glyphs", "ui/sample glyph table", in the baked font's table lines), made a UI
// kit font on a new object of the given name, as the data tool's UIKitFont makes one. A label's
// scale is its line height in units: at 16 one texel prints a unit.
public static class SampleBakedFont
{
    public static UITextFont Make(string name, Shader shader)
    {
        Texture2D glyphs = Resources.Load("ui/sample glyphs") as Texture2D;
        TextAsset table = Resources.Load("ui/sample glyph table") as TextAsset;
        if (glyphs == null || table == null)
        {
            Debug.LogError("ui: the sample glyph texture or its table is missing");
            return null;
        }
        return UIKitContent.MakeFont(name, new BakedFont(glyphs, table.text), shader);
    }
}
