using System.Collections.Generic;

// A bitmap font ContentBuilder.BakeFont made, in pixels: the glyph texture, the line's height and
// where the baseline lies below the line's top, each glyph's place in the texture (from its top
// left), its offset from the pen at the line's top and its advance, and the kerning of pairs.
public sealed class BakedFont
{
    public struct Glyph
    {
        public int code, x, y, width, height, offsetX, offsetY, advance;
    }

    public struct Kerning
    {
        public int first, second, amount;
    }

    public readonly KestoEngine.Texture2D texture;
    public readonly int lineHeight;
    public readonly int baseline;
    public readonly List<Glyph> glyphs = new List<Glyph>();
    public readonly List<Kerning> kerning = new List<Kerning>();

    // The texture and its table: "font LINEHEIGHT BASELINE", "glyph CODE X Y WIDTH HEIGHT OFFSETX
    // OFFSETY ADVANCE" and "kerning FIRST SECOND AMOUNT" lines; a line of another shape or with a
    // field that is no number is skipped.
    internal BakedFont(KestoEngine.Texture2D texture, string table)
    {
        this.texture = texture;
        foreach (string line in table.Split('\n'))
        {
            string[] f = line.Split(' ');
            var n = new int[f.Length];
            bool numbers = true;
            for (int i = 1; i < f.Length; ++i)
                numbers = numbers && int.TryParse(f[i], out n[i]);
            if (!numbers)
                continue;
            if (f[0] == "font" && f.Length == 3)
            {
                lineHeight = n[1];
                baseline = n[2];
            }
            else if (f[0] == "glyph" && f.Length == 9)
            {
                Glyph g;
                g.code = n[1];
                g.x = n[2];
                g.y = n[3];
                g.width = n[4];
                g.height = n[5];
                g.offsetX = n[6];
                g.offsetY = n[7];
                g.advance = n[8];
                glyphs.Add(g);
            }
            else if (f[0] == "kerning" && f.Length == 4)
            {
                Kerning k;
                k.first = n[1];
                k.second = n[2];
                k.amount = n[3];
                kerning.Add(k);
            }
        }
    }
}
