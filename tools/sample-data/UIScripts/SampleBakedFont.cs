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
            string[] f = line.Split(' ');
            if (f[0] == "font" && f.Length == 3)
            {
                data.charSize = int.Parse(f[1]);
                data.baseOffset = int.Parse(f[2]);
            }
            else if (f[0] == "glyph" && f.Length == 9)
            {
                BMGlyph g = data.GetGlyph(int.Parse(f[1]), true);
                g.x = int.Parse(f[2]);
                g.y = int.Parse(f[3]);
                g.width = int.Parse(f[4]);
                g.height = int.Parse(f[5]);
                g.offsetX = int.Parse(f[6]);
                g.offsetY = int.Parse(f[7]);
                g.advance = int.Parse(f[8]);
            }
            else if (f[0] == "kerning" && f.Length == 4)
                data.GetGlyph(int.Parse(f[2]), true).SetKerning(int.Parse(f[1]), int.Parse(f[3]));
        }
        font.material = material;
        return font;
    }
}
