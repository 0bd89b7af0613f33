using System;
using System.Collections.Generic;

// The glyphs of one bitmap font with its line metrics and texture size, looked up by
// character code. The list is what is stored; the lookup is rebuilt from it when empty.
[Serializable]
public class BMGlyphTable
{
    // The atlas sprite holding the font's texture area; empty: the font asset's own name.
    public string spriteName;
    public List<BMGlyph> glyphList = new List<BMGlyph>();
    public int charSize;
    public int baseOffset;
    public int texWidth;
    public int texHeight;

    [NonSerialized]
    Dictionary<int, BMGlyph> mGlyphLookup = new Dictionary<int, BMGlyph>();

    public bool isValid { get { return glyphList != null && glyphList.Count > 0; } }

    public int glyphCount { get { return isValid ? glyphList.Count : 0; } }

    public BMGlyph GetGlyph(int code)
    {
        return GetGlyph(code, false);
    }

    public BMGlyph GetGlyph(int code, bool createIfMissing)
    {
        if (mGlyphLookup == null)
            mGlyphLookup = new Dictionary<int, BMGlyph>();
        if (glyphList == null)
            glyphList = new List<BMGlyph>();
        if (mGlyphLookup.Count == 0)
        {
            // Two glyphs of one code: the first in list order is found.
            for (int i = 0; i < glyphList.Count; ++i)
            {
                BMGlyph glyph = glyphList[i];
                if (glyph != null && !mGlyphLookup.ContainsKey(glyph.index))
                    mGlyphLookup.Add(glyph.index, glyph);
            }
        }
        BMGlyph found;
        if (mGlyphLookup.TryGetValue(code, out found))
            return found;
        if (!createIfMissing)
            return null;
        found = new BMGlyph();
        found.index = code;
        glyphList.Add(found);
        mGlyphLookup.Add(code, found);
        return found;
    }

    public void Clear()
    {
        if (mGlyphLookup != null)
            mGlyphLookup.Clear();
        if (glyphList != null)
            glyphList.Clear();
    }

    public void Trim(int xMin, int yMin, int xMax, int yMax)
    {
        if (!isValid)
            return;
        for (int i = 0; i < glyphList.Count; ++i)
        {
            BMGlyph glyph = glyphList[i];
            if (glyph != null)
                glyph.Trim(xMin, yMin, xMax, yMax);
        }
    }
}
