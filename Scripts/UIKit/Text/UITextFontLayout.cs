using System.Text;
using KestoEngine;

// Measuring and wrapping. Widths are font pixels: a width in label units is multiplied by the
// pixel height and rounded. Measuring truncates system-font advances after the spacing and
// counts a symbol with its width; wrapping rounds them and counts a symbol's advance.
public partial class UITextFont
{
    bool SymbolsUsed(bool markup, SymbolTint tint)
    {
        return markup && tint != SymbolTint.Off && hasSymbols;
    }

    public Vector2 MeasureText(string text, bool markup, SymbolTint tint)
    {
        if (mRedirect != null)
            return mRedirect.MeasureText(text, markup, tint);
        if (text == null)
            return Vector2.zero;
        if (mSystemFont == null && (mGlyphData == null || !mGlyphData.isValid || text.Length == 0))
            return Vector2.zero;
        if (mSystemFont != null)
            RequestSystemCharacters(text);
        if (markup)
            text = UITools.RemoveColorTags(text);
        bool useSymbols = SymbolsUsed(markup, tint);
        int x = 0, y = 0, maxX = 0, previous = 0;
        int size = pixelHeight;
        int lineHeight = size + mLineSpacing;
        int length = text.Length;
        for (int i = 0; i < length; ++i)
        {
            char c = text[i];
            if (c == '\n')
            {
                if (x > maxX)
                    maxX = x;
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
            if (mSystemFont != null)
            {
                if (mSystemFont.GetCharacterInfo(c, out scratchCharInfo, mSystemFontSize, mSystemFontStyle))
                    x += (int)(mLetterSpacing + scratchCharInfo.width);
                continue;
            }
            BMInlineSymbol symbol = useSymbols ? FindSymbolAt(text, i, length) : null;
            if (symbol != null)
            {
                x += mLetterSpacing + symbol.width;
                i += symbol.length - 1;
                previous = 0;
                continue;
            }
            BMGlyph glyph = mGlyphData.GetGlyph(c);
            if (glyph == null)
                continue;
            x += mLetterSpacing + glyph.advance + (previous != 0 ? glyph.GetKerning(previous) : 0);
            previous = c;
        }
        float scale = size > 0 ? 1f / size : 1f;
        return new Vector2(scale * (maxX > x ? maxX : x), scale * (y + lineHeight));
    }

    public string WrapToWidth(string text, float maxWidth, int lineLimit)
    {
        return WrapToWidth(text, maxWidth, lineLimit, false, SymbolTint.Off);
    }

    public string WrapToWidth(string text, float maxWidth, int lineLimit, bool markup)
    {
        return WrapToWidth(text, maxWidth, lineLimit, markup, SymbolTint.Off);
    }

    public string WrapToWidth(string text, float maxWidth, int lineLimit, bool markup, SymbolTint tint)
    {
        if (mRedirect != null)
            return mRedirect.WrapToWidth(text, maxWidth, lineLimit, markup, tint);
        int lineWidth = Mathf.RoundToInt(maxWidth * pixelHeight);
        if (lineWidth < 1 || text == null)
            return text;
        if (mSystemFont != null)
            RequestSystemCharacters(text);
        bool useSymbols = SymbolsUsed(markup, tint);
        var sb = new StringBuilder();
        int length = text.Length;
        int start = 0;
        int remaining = lineWidth;
        int previous = 0;
        bool lineIsEmpty = true;
        bool multiline = lineLimit != 1;
        int lineCount = 1;
        int offset = 0;
        for (; offset < length; ++offset)
        {
            char c = text[offset];
            if (c == '\n')
            {
                if (!multiline || lineCount == lineLimit)
                    break;
                remaining = lineWidth;
                if (start < offset)
                    sb.Append(text, start, offset - start + 1);
                else
                    sb.Append(c);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                previous = 0;
                continue;
            }
            if (c == ' ' && previous != ' ' && start < offset)
            {
                sb.Append(text, start, offset - start + 1);
                lineIsEmpty = false;
                start = offset + 1;
                previous = c;
            }
            if (markup && c == '[' && offset + 2 < length)
            {
                if (text[offset + 1] == '-' && text[offset + 2] == ']')
                {
                    offset += 2;
                    continue;
                }
                if (offset + 7 < length && text[offset + 7] == ']'
                    && UITools.ColorToHex(UITools.ColorFromHex(text, offset + 1)) == text.Substring(offset + 1, 6).ToUpperInvariant())
                {
                    offset += 7;
                    continue;
                }
            }
            BMInlineSymbol symbol = useSymbols ? FindSymbolAt(text, offset, length) : null;
            int glyphWidth = mLetterSpacing;
            if (mSystemFont != null)
            {
                if (mSystemFont.GetCharacterInfo(c, out scratchCharInfo, mSystemFontSize, mSystemFontStyle))
                    glyphWidth += Mathf.RoundToInt(scratchCharInfo.width);
            }
            else if (symbol != null)
            {
                glyphWidth += symbol.advance;
            }
            else
            {
                BMGlyph glyph = mGlyphData.GetGlyph(c);
                if (glyph == null)
                    continue;
                glyphWidth += glyph.advance + (previous != 0 ? glyph.GetKerning(previous) : 0);
            }
            remaining -= glyphWidth;
            if (remaining < 0)
            {
                if (lineIsEmpty || !multiline || lineCount == lineLimit)
                {
                    if (offset > start)
                        sb.Append(text, start, offset - start);
                    if (!multiline || lineCount == lineLimit)
                    {
                        start = offset;
                        break;
                    }
                    BreakLine(sb);
                    lineIsEmpty = true;
                    ++lineCount;
                    if (c == ' ')
                    {
                        start = offset + 1;
                        remaining = lineWidth;
                    }
                    else
                    {
                        start = offset;
                        remaining = lineWidth - glyphWidth;
                    }
                    previous = 0;
                }
                else
                {
                    while (start < length && text[start] == ' ')
                        ++start;
                    lineIsEmpty = true;
                    remaining = lineWidth;
                    offset = start - 1;
                    previous = 0;
                    ++lineCount;
                    BreakLine(sb);
                    continue;
                }
            }
            else
            {
                previous = c;
            }
            if (mSystemFont == null && symbol != null)
            {
                offset += symbol.length - 1;
                previous = 0;
            }
        }
        if (start < offset)
            sb.Append(text, start, offset - start);
        return sb.ToString();
    }

    public static void BreakLine(StringBuilder s)
    {
        int i = s.Length - 1;
        if (i > 0 && s[i] == ' ')
            s[i] = '\n';
        else
            s.Append('\n');
    }

    public string TailThatFits(string text, float maxWidth, bool markup, SymbolTint tint)
    {
        if (mRedirect != null)
            return mRedirect.TailThatFits(text, maxWidth, markup, tint);
        int lineWidth = Mathf.RoundToInt(maxWidth * pixelHeight);
        if (lineWidth < 1 || text == null)
            return text;
        if (mSystemFont != null)
            RequestSystemCharacters(text);
        bool useSymbols = SymbolsUsed(markup, tint);
        int length = text.Length;
        int index = length;
        int remaining = lineWidth;
        BMGlyph following = null;
        while (index > 0 && remaining > 0)
        {
            char c = text[--index];
            BMInlineSymbol symbol = useSymbols ? FindSymbolAt(text, index, length) : null;
            int glyphWidth = mLetterSpacing;
            if (mSystemFont != null)
            {
                if (mSystemFont.GetCharacterInfo(c, out scratchCharInfo, mSystemFontSize, mSystemFontStyle))
                    glyphWidth += (int)scratchCharInfo.width;
            }
            else if (symbol != null)
            {
                glyphWidth += symbol.advance;
            }
            else
            {
                BMGlyph glyph = mGlyphData.GetGlyph(c);
                if (glyph == null)
                {
                    following = null;
                    continue;
                }
                glyphWidth += glyph.advance + (following != null ? following.GetKerning(c) : 0);
                following = glyph;
            }
            remaining -= glyphWidth;
        }
        if (remaining < 0)
            ++index;
        return text.Substring(index);
    }
}
