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

    internal BakedFont(KestoEngine.Texture2D texture, string table)
    {
        this.texture = texture;
        foreach (string line in table.Split('\n'))
        {
            string[] f = line.Split(' ');
            if (f[0] == "font" && f.Length == 3)
            {
                lineHeight = int.Parse(f[1]);
                baseline = int.Parse(f[2]);
            }
            else if (f[0] == "glyph" && f.Length == 9)
            {
                Glyph g;
                g.code = int.Parse(f[1]);
                g.x = int.Parse(f[2]);
                g.y = int.Parse(f[3]);
                g.width = int.Parse(f[4]);
                g.height = int.Parse(f[5]);
                g.offsetX = int.Parse(f[6]);
                g.offsetY = int.Parse(f[7]);
                g.advance = int.Parse(f[8]);
                glyphs.Add(g);
            }
            else if (f[0] == "kerning" && f.Length == 4)
            {
                Kerning k;
                k.first = int.Parse(f[1]);
                k.second = int.Parse(f[2]);
                k.amount = int.Parse(f[3]);
                kerning.Add(k);
            }
        }
    }
}
