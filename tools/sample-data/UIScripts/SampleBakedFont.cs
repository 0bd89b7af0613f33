using KestoEngine;

// The UI sample's bitmap font: the glyph texture and table the sample writer baked from DejaVu
// Sans ("ui/sample glyphs", "ui/sample glyph table": "font LINEHEIGHT BASELINE", "glyph CODE X Y
// WIDTH HEIGHT OFFSETX OFFSETY ADVANCE" and "kerning FIRST SECOND AMOUNT" lines), made a UI kit
// font on a new object of the given name. A label's scale is its line height in units: at 16 one
// texel prints a unit.
public static class SampleBakedFont
{
    public static UITextFont Make(string name, Shader shader)
    {
        Texture glyphs = Resources.Load("ui/sample glyphs") as Texture;
        TextAsset table = Resources.Load("ui/sample glyph table") as TextAsset;
        if (glyphs == null || table == null)
        {
            Debug.LogError("ui: the sample glyph texture or its table is missing");
            return null;
        }
        var material = new Material(shader);
        material.name = name;
        material.mainTexture = glyphs;
        UITextFont font = new GameObject(name).AddComponent<UITextFont>();
        BMGlyphTable data = font.glyphData;
        data.texWidth = glyphs.width;
        data.texHeight = glyphs.height;
        foreach (string line in table.text.Split('\n'))
        {
            // A line of another shape or with a field that is no number is skipped.
            string[] f = line.Split(' ');
            var n = new int[f.Length];
            bool numbers = true;
            for (int i = 1; i < f.Length; ++i)
                numbers = numbers && int.TryParse(f[i], out n[i]);
            if (!numbers)
                continue;
            if (f[0] == "font" && f.Length == 3)
            {
                data.charSize = n[1];
                data.baseOffset = n[2];
            }
            else if (f[0] == "glyph" && f.Length == 9)
            {
                BMGlyph g = data.GetGlyph(n[1], true);
                g.x = n[2];
                g.y = n[3];
                g.width = n[4];
                g.height = n[5];
                g.offsetX = n[6];
                g.offsetY = n[7];
                g.advance = n[8];
            }
            else if (f[0] == "kerning" && f.Length == 4)
                data.GetGlyph(n[2], true).SetKerning(n[1], n[3]);
        }
        font.material = material;
        return font;
    }
}
