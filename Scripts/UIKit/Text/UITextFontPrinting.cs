using KestoEngine;

// Printing: one quad per drawn character, in units of the font size (a font pixel is
// 1 / pixelHeight), x right, y up, the first line's top at 0.
public partial class UITextFont
{
    public const string UnusableFontMessage = "UITextFont: the font has neither glyphs nor a system font; nothing is printed";

    public void EmitText(string text, Color32 colour, UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols,
        bool markup, SymbolTint symbolTint, LineAlign alignment, int lineWidth, bool premultiply)
    {
        if (mRedirect != null)
        {
            mRedirect.EmitText(text, colour, verts, uvs, cols, markup, symbolTint, alignment, lineWidth, premultiply);
            return;
        }
        if (text == null)
            return;
        if (!isUsable)
        {
            Debug.LogError(UnusableFontMessage, this);
            return;
        }
        if (mSystemFont != null)
            RequestSystemCharacters(text);

        mColourStack.Clear();
        mColourStack.Add(colour);
        Color32 current = colour;

        int size = pixelHeight;
        float scale = size >= 1 ? 1f / size : 1f;
        int lineHeight = size + mLineSpacing;
        int firstVertex = verts.size;
        int x = 0;
        int y = 0;
        int previous = 0;
        Rect region = glyphRegion;
        float fx = mGlyphData.texWidth != 0 ? region.width / mGlyphData.texWidth : 0f;
        float fy = mGlyphData.texHeight != 0 ? region.height / mGlyphData.texHeight : 0f;
        bool useSymbols = markup && symbolTint != SymbolTint.Off && hasSymbols && atlasSprite != null;
        int length = text.Length;
        Vector2 p0 = Vector2.zero, p1 = Vector2.zero, u0 = Vector2.zero, u1 = Vector2.zero;

        for (int i = 0; i < length; ++i)
        {
            char c = text[i];
            if (c == '\n')
            {
                if (alignment != LineAlign.Left)
                {
                    ShiftLine(verts, firstVertex, alignment, x, lineWidth);
                    firstVertex = verts.size;
                }
                x = 0;
                y += lineHeight;
                previous = 0;
                continue;
            }
            if (c < ' ')
            {
                previous = 0;
                continue;
            }
            if (markup && c == '[')
            {
                int n = UITools.ReadColorTag(text, i, mColourStack, premultiply);
                if (n > 0)
                {
                    current = mColourStack[mColourStack.size - 1];
                    i += n - 1;
                    continue;
                }
            }

            if (mSystemFont != null)
            {
                if (!mSystemFont.GetCharacterInfo(c, out scratchCharInfo, mSystemFontSize, mSystemFontStyle))
                    continue;
                Rect v = scratchCharInfo.vert;
                Rect uv = scratchCharInfo.uv;
                p0.x = scale * (x + v.x);
                p0.y = -scale * (y - (v.y + v.height) + mBaselineOffset);
                p1.x = p0.x + scale * v.width;
                p1.y = p0.y - scale * v.height;
                u0 = new Vector2(uv.x, uv.y);
                u1 = new Vector2(uv.x + uv.width, uv.y + uv.height);
                x += mLetterSpacing + (int)scratchCharInfo.width;
                for (int k = 0; k < 4; ++k)
                    cols.Add(current);
                if (scratchCharInfo.flipped)
                {
                    uvs.Add(new Vector2(u0.x, u1.y));
                    uvs.Add(new Vector2(u0.x, u0.y));
                    uvs.Add(new Vector2(u1.x, u0.y));
                    uvs.Add(new Vector2(u1.x, u1.y));
                }
                else
                {
                    uvs.Add(new Vector2(u1.x, u0.y));
                    uvs.Add(new Vector2(u0.x, u0.y));
                    uvs.Add(new Vector2(u0.x, u1.y));
                    uvs.Add(new Vector2(u1.x, u1.y));
                }
                verts.Add(new Vector3(p1.x, p0.y, 0f));
                verts.Add(new Vector3(p0.x, p0.y, 0f));
                verts.Add(new Vector3(p0.x, p1.y, 0f));
                verts.Add(new Vector3(p1.x, p1.y, 0f));
                continue;
            }

            BMInlineSymbol symbol = useSymbols ? FindSymbolAt(text, i, length) : null;
            if (symbol != null)
            {
                p0.x = scale * (x + symbol.offsetX);
                p0.y = -scale * (y + symbol.offsetY);
                p1.x = p0.x + scale * symbol.width;
                p1.y = p0.y - scale * symbol.height;
                Rect r = symbol.uvRect;
                u0 = new Vector2(r.x, r.y + r.height);
                u1 = new Vector2(r.x + r.width, r.y);
                x += mLetterSpacing + symbol.advance;
                i += symbol.length - 1;
                previous = 0;
                Color32 sc = symbolTint == SymbolTint.Tinted ? current : new Color32(255, 255, 255, current.a);
                for (int k = 0; k < 4; ++k)
                    cols.Add(sc);
            }
            else
            {
                BMGlyph glyph = mGlyphData.GetGlyph(c);
                if (glyph == null)
                    continue;
                if (previous != 0)
                    x += glyph.GetKerning(previous);
                if (c == ' ')
                {
                    x += mLetterSpacing + glyph.advance;
                    previous = ' ';
                    continue;
                }
                // A glyph's cell is cut to the glyph texture: what lies outside it is not drawn.
                int gx = glyph.x, gy = glyph.y, gw = glyph.width, gh = glyph.height;
                if (mGlyphData.texWidth > 0 && mGlyphData.texHeight > 0)
                {
                    gx = Mathf.Clamp(glyph.x, 0, mGlyphData.texWidth);
                    gy = Mathf.Clamp(glyph.y, 0, mGlyphData.texHeight);
                    gw = Mathf.Clamp(glyph.x + glyph.width, gx, mGlyphData.texWidth) - gx;
                    gh = Mathf.Clamp(glyph.y + glyph.height, gy, mGlyphData.texHeight) - gy;
                }
                p0.x = scale * (x + glyph.offsetX + (gx - glyph.x));
                p0.y = -scale * (y + glyph.offsetY + (gy - glyph.y));
                p1.x = p0.x + scale * gw;
                p1.y = p0.y - scale * gh;
                u0.x = region.x + fx * gx;
                u0.y = (region.y + region.height) - fy * gy;
                u1.x = u0.x + fx * gw;
                u1.y = u0.y - fy * gh;
                x += mLetterSpacing + glyph.advance;
                previous = c;
                Color32 gc = current;
                if (glyph.channel != 0 && glyph.channel != 15)
                {
                    Color k = (Color)current * 0.49f;
                    switch (glyph.channel)
                    {
                        case 1: k.b += 0.51f; break;
                        case 2: k.g += 0.51f; break;
                        case 4: k.r += 0.51f; break;
                        case 8: k.a += 0.51f; break;
                    }
                    gc = k;
                }
                for (int k = 0; k < 4; ++k)
                    cols.Add(gc);
            }
            verts.Add(new Vector3(p1.x, p0.y, 0f));
            verts.Add(new Vector3(p1.x, p1.y, 0f));
            verts.Add(new Vector3(p0.x, p1.y, 0f));
            verts.Add(new Vector3(p0.x, p0.y, 0f));
            uvs.Add(new Vector2(u1.x, u0.y));
            uvs.Add(new Vector2(u1.x, u1.y));
            uvs.Add(new Vector2(u0.x, u1.y));
            uvs.Add(new Vector2(u0.x, u0.y));
        }
        if (alignment != LineAlign.Left && firstVertex < verts.size)
            ShiftLine(verts, firstVertex, alignment, x, lineWidth);
    }

    public void ShiftLine(UIList<Vector3> verts, int firstIndex, LineAlign alignment, int lineEndX, int lineWidth)
    {
        if (alignment == LineAlign.Left)
            return;
        int size = pixelHeight;
        if (size <= 0)
            return;
        float shift;
        if (alignment == LineAlign.Right)
        {
            int s = Mathf.RoundToInt(lineWidth - lineEndX);
            shift = (s < 0 ? 0 : s) / (float)size;
        }
        else
        {
            int s = Mathf.RoundToInt((lineWidth - lineEndX) * 0.5f);
            shift = (s < 0 ? 0 : s) / (float)size;
            if ((lineWidth & 1) == 1)
                shift += 0.5f / size;
        }
        for (int i = firstIndex; i < verts.size; ++i)
        {
            Vector3 v = verts.buffer[i];
            v.x += shift;
            verts.buffer[i] = v;
        }
    }
}
