using KestoEngine;

// Prints text into a PictureCanvas with a baked font's glyphs, for pictures that carry words (the
// logo's name): each glyph's coverage blended in the colour, a dark outline around it.
public sealed class TextPainter
{
    readonly BakedFont font;
    readonly Color[] glyphPixels;
    readonly int texWidth, texHeight;
    readonly System.Collections.Generic.Dictionary<int, BakedFont.Glyph> glyphs = new System.Collections.Generic.Dictionary<int, BakedFont.Glyph>();

    public TextPainter(BakedFont font)
    {
        this.font = font;
        texWidth = font.texture.width;
        texHeight = font.texture.height;
        glyphPixels = font.texture.GetPixels();
        foreach (BakedFont.Glyph g in font.glyphs)
            glyphs[g.code] = g;
    }

    public int LineHeight { get { return font.lineHeight; } }

    // The text's width in pixels (characters the font lacks take no room).
    public int Measure(string text)
    {
        int width = 0;
        foreach (char c in text)
        {
            BakedFont.Glyph g;
            if (glyphs.TryGetValue(c, out g))
                width += g.advance;
        }
        return width;
    }

    float Coverage(BakedFont.Glyph g, int column, int row)
    {
        if (column < 0 || row < 0 || column >= g.width || row >= g.height)
            return 0f;
        return glyphPixels[(texHeight - 1 - (g.y + row)) * texWidth + g.x + column].a;
    }

    // The text with its line's top at y, centred on cx; the outline `outline` pixels wide.
    public void PrintCentred(PictureCanvas canvas, string text, int cx, int y, Color color, Color outlineColor, int outline)
    {
        int pen = cx - Measure(text) / 2;
        for (int pass = 0; pass < 2; ++pass)
        {
            int x = pen;
            foreach (char c in text)
            {
                BakedFont.Glyph g;
                if (!glyphs.TryGetValue(c, out g))
                    continue;
                for (int row = -outline; row < g.height + outline; ++row)
                    for (int column = -outline; column < g.width + outline; ++column)
                    {
                        float a = 0f;
                        if (pass == 0)
                        {
                            for (int dy = -outline; dy <= outline; ++dy)
                                for (int dx = -outline; dx <= outline; ++dx)
                                    a = System.Math.Max(a, Coverage(g, column + dx, row + dy));
                        }
                        else
                        {
                            a = Coverage(g, column, row);
                        }
                        if (a <= 0f)
                            continue;
                        Color ink = pass == 0 ? outlineColor : color;
                        ink.a *= a;
                        canvas.Blend(x + g.offsetX + column, y + g.offsetY + row, ink);
                    }
                x += g.advance;
            }
        }
    }
}
