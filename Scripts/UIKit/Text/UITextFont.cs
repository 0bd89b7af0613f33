using System.Collections.Generic;
using KestoEngine;

// The kit's font: a bitmap font over a glyph texture (its own material, or a sprite of an atlas)
// or the engine's dynamic font, with the text operations labels use. A font with a redirect
// forwards every property and text operation to it.
public partial class UITextFont : MonoBehaviour
{
    public enum LineAlign
    {
        Left = 0,
        Center = 1,
        Right = 2,
    }

    public enum SymbolTint
    {
        Off = 0,
        White = 1,
        Tinted = 2,
    }

    // Characters requested before the letter j's metrics set the baseline.
    public const string BaselineProbeText = "j";

    [SerializeField] Material mMaterial;
    [SerializeField] BMGlyphTable mGlyphData = new BMGlyphTable();
    [SerializeField] UISpriteAtlas mAtlas;
    [SerializeField] UITextFont mRedirect;
    [SerializeField] List<BMInlineSymbol> mSymbols = new List<BMInlineSymbol>();
    [SerializeField] Font mSystemFont;
    UISpriteAtlas.Sprite mAtlasSprite;
    UIList<Color> mColourStack = new UIList<Color>();
    [SerializeField] Rect mGlyphRegion = new Rect(0f, 0f, 1f, 1f);
    [SerializeField] int mLetterSpacing = 0;
    [SerializeField] int mLineSpacing = 0;
    [SerializeField] float mPixelScale = 1f;
    [SerializeField] int mSystemFontSize = 16;
    [SerializeField] FontStyle mSystemFontStyle = FontStyle.Normal;
    [SerializeField] float mBaselineOffset = 0f;
    int mPremultipliedState = -1;
    bool mSpriteResolved = false;

    static CharacterInfo scratchCharInfo;

    public BMGlyphTable glyphData { get { return mRedirect != null ? mRedirect.glyphData : mGlyphData; } }

    public int textureWidth
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.textureWidth;
            return mGlyphData != null ? mGlyphData.texWidth : 1;
        }
    }

    public int textureHeight
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.textureHeight;
            return mGlyphData != null ? mGlyphData.texHeight : 1;
        }
    }

    public bool hasSymbols { get { return mRedirect != null ? mRedirect.hasSymbols : mSymbols != null && mSymbols.Count > 0; } }

    public List<BMInlineSymbol> symbolTable { get { return mRedirect != null ? mRedirect.symbolTable : mSymbols; } }

    public UISpriteAtlas atlas
    {
        get { return mRedirect != null ? mRedirect.atlas : mAtlas; }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.atlas = value;
                return;
            }
            if (mAtlas == value)
                return;
            if (value == null)
            {
                if (mAtlas != null)
                    mMaterial = mAtlas.material;
                if (atlasSprite != null)
                    mGlyphRegion = glyphRegion;
            }
            mPremultipliedState = -1;
            mAtlas = value;
            Invalidate();
        }
    }

    public Material material
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.material;
            if (mAtlas != null)
                return mAtlas.material;
            if (mMaterial != null)
            {
                if (mSystemFont != null && mSystemFont.material != mMaterial)
                    mMaterial.mainTexture = mSystemFont.material.mainTexture;
                return mMaterial;
            }
            return mSystemFont != null ? mSystemFont.material : null;
        }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.material = value;
                return;
            }
            if (mMaterial == value)
                return;
            mPremultipliedState = -1;
            mMaterial = value;
            Invalidate();
        }
    }

    public bool usesPremultipliedAlpha
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.usesPremultipliedAlpha;
            if (mAtlas != null)
                return mAtlas.usesPremultipliedAlpha;
            if (mPremultipliedState == -1)
            {
                Material mat = material;
                mPremultipliedState = mat != null && mat.shader != null && mat.shader.name != null
                    && mat.shader.name.Contains(UISpriteAtlas.PremultipliedShaderMarker) ? 1 : 0;
            }
            return mPremultipliedState == 1;
        }
    }

    public Texture2D texture
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.texture;
            Material mat = material;
            return mat != null ? mat.mainTexture as Texture2D : null;
        }
    }

    public Rect glyphRegion
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.glyphRegion;
            if (mAtlas != null && mAtlasSprite == null && atlasSprite != null && mAtlas.texture != null)
            {
                UISpriteAtlas.Sprite sprite = mAtlasSprite;
                Rect region = sprite.outerRect;
                if (mAtlas.coordinateMode == UISpriteAtlas.CoordinateMode.PixelUnits)
                    region = UIMath.PixelRectToUV(region, mAtlas.texture.width, mAtlas.texture.height);
                if (sprite.IsPadded)
                {
                    float w = region.width;
                    float h = region.height;
                    float xMax = region.xMax + sprite.padRight * w;
                    float yMax = region.yMax + sprite.padTop * h;
                    region.x = region.x - sprite.padLeft * w;
                    region.y = region.y - sprite.padBottom * h;
                    region.width = xMax - region.x;
                    region.height = yMax - region.y;
                }
                mGlyphRegion = region;
                if (sprite.IsPadded)
                    TrimGlyphsToSprite();
            }
            return mGlyphRegion;
        }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.glyphRegion = value;
                return;
            }
            if (mAtlasSprite != null)
                return;
            if (mGlyphRegion != value)
            {
                mGlyphRegion = value;
                Invalidate();
            }
        }
    }

    public float pixelScale
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.pixelScale;
            return mAtlas != null ? mAtlas.pixelScale : mPixelScale;
        }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.pixelScale = value;
                return;
            }
            if (mAtlas != null)
            {
                mAtlas.pixelScale = value;
                return;
            }
            float v = Mathf.Clamp(value, 0.25f, 4f);
            if (mPixelScale != v)
            {
                mPixelScale = v;
                Invalidate();
            }
        }
    }

    public string atlasSpriteName
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.atlasSpriteName;
            return mGlyphData != null ? mGlyphData.spriteName : null;
        }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.atlasSpriteName = value;
                return;
            }
            if (mGlyphData.spriteName != value)
            {
                mGlyphData.spriteName = value;
                Invalidate();
            }
        }
    }

    public int letterSpacing
    {
        get { return mRedirect != null ? mRedirect.letterSpacing : mLetterSpacing; }
        set
        {
            if (mRedirect != null)
                mRedirect.letterSpacing = value;
            else if (mLetterSpacing != value)
            {
                mLetterSpacing = value;
                Invalidate();
            }
        }
    }

    public int lineSpacing
    {
        get { return mRedirect != null ? mRedirect.lineSpacing : mLineSpacing; }
        set
        {
            if (mRedirect != null)
                mRedirect.lineSpacing = value;
            else if (mLineSpacing != value)
            {
                mLineSpacing = value;
                Invalidate();
            }
        }
    }

    public bool isUsable { get { return mSystemFont != null || (mGlyphData != null && mGlyphData.isValid); } }

    public int pixelHeight
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.pixelHeight;
            if (mSystemFont != null)
                return mSystemFontSize;
            return mGlyphData != null ? mGlyphData.charSize : 0;
        }
    }

    public UISpriteAtlas.Sprite atlasSprite
    {
        get
        {
            if (mRedirect != null)
                return mRedirect.atlasSprite;
            if (!mSpriteResolved)
                mAtlasSprite = null;
            if (mAtlasSprite == null)
            {
                if (mAtlas != null && !string.IsNullOrEmpty(atlasSpriteName))
                {
                    mAtlasSprite = mAtlas.FindSprite(atlasSpriteName);
                    if (mAtlasSprite == null)
                        mAtlasSprite = mAtlas.FindSprite(name);
                    mSpriteResolved = true;
                    if (mAtlasSprite == null)
                        mGlyphData.spriteName = null;
                }
                for (int i = 0; i < mSymbols.Count; ++i)
                    mSymbols[i].Invalidate();
            }
            return mAtlasSprite;
        }
    }

    public UITextFont redirect
    {
        get { return mRedirect; }
        set
        {
            UITextFont rep = value != this ? value : null;
            if (mRedirect == rep)
                return;
            if (rep != null && rep.redirect == this)
                rep.mRedirect = null;
            if (mRedirect != null)
                Invalidate();
            mRedirect = rep;
            Invalidate();
        }
    }

    public bool isSystemFont { get { return mSystemFont != null; } }

    public Font systemFont
    {
        get { return mRedirect != null ? mRedirect.systemFont : mSystemFont; }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.systemFont = value;
                return;
            }
            if (mSystemFont == value)
                return;
            if (mSystemFont != null)
                material = null;
            mSystemFont = value;
            Invalidate();
        }
    }

    public int systemFontSize
    {
        get { return mRedirect != null ? mRedirect.systemFontSize : mSystemFontSize; }
        set
        {
            if (mRedirect != null)
            {
                mRedirect.systemFontSize = value;
                return;
            }
            int v = Mathf.Clamp(value, 4, 128);
            if (mSystemFontSize != v)
            {
                mSystemFontSize = v;
                Invalidate();
            }
        }
    }

    public FontStyle systemFontStyle
    {
        get { return mRedirect != null ? mRedirect.systemFontStyle : mSystemFontStyle; }
        set
        {
            if (mRedirect != null)
                mRedirect.systemFontStyle = value;
            else if (mSystemFontStyle != value)
            {
                mSystemFontStyle = value;
                Invalidate();
            }
        }
    }

    public float baselineOffset { get { return mRedirect != null ? mRedirect.baselineOffset : mBaselineOffset; } }

    public Texture systemFontTexture
    {
        get
        {
            Font f = systemFont;
            if (f == null || f.material == null)
                return null;
            return f.material.mainTexture;
        }
    }

    public bool ChainsTo(UITextFont font)
    {
        if (font == null)
            return false;
        if (font == this)
            return true;
        return mRedirect != null && mRedirect.ChainsTo(font);
    }

    public static bool AreRelated(UITextFont a, UITextFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.isSystemFont && b.isSystemFont)
        {
            string[] an = a.systemFont.fontNames;
            string[] bn = b.systemFont.fontNames;
            if (an != null && bn != null && an.Length > 0 && bn.Length > 0 && an[0] == bn[0])
                return true;
        }
        if (a == b)
            return true;
        return a.ChainsTo(b) || b.ChainsTo(a);
    }

    public void Invalidate()
    {
        if (mRedirect != null)
            mRedirect.Invalidate();
        RefreshBaseline();
        mAtlasSprite = null;
        UILabelWidget[] labels = UITools.FindAllOfType<UILabelWidget>();
        for (int i = 0; i < labels.Length; ++i)
        {
            UILabelWidget label = labels[i];
            if (label == null || !label.enabled || !UITools.IsActive(label.gameObject) || !AreRelated(this, label.textFont))
                continue;
            UITextFont f = label.textFont;
            label.textFont = null;
            label.textFont = f;
        }
        for (int i = 0; i < mSymbols.Count; ++i)
            mSymbols[i].Invalidate();
    }

    void HandleSystemFontRebuilt()
    {
        Invalidate();
    }

    public bool RefreshBaseline()
    {
        if (mSystemFont == null)
            return false;
        CharacterInfo info = new CharacterInfo();
        mSystemFont.RequestCharactersInTexture(BaselineProbeText, mSystemFontSize, mSystemFontStyle);
        mSystemFont.GetCharacterInfo('j', out info, mSystemFontSize, mSystemFontStyle);
        float offset = mSystemFontSize + info.vert.y + info.vert.height;
        if (offset == mBaselineOffset)
            return false;
        mBaselineOffset = offset;
        return true;
    }

    // A rebuild of the font texture while this font asks for characters invalidates it.
    void RequestSystemCharacters(string text)
    {
        mSystemFont.textureRebuildCallback = HandleSystemFontRebuilt;
        mSystemFont.RequestCharactersInTexture(text, mSystemFontSize, mSystemFontStyle);
        mSystemFont.textureRebuildCallback = null;
    }

    void TrimGlyphsToSprite()
    {
        Texture2D tex = texture;
        if (mAtlas == null || mAtlas.texture == null || mAtlasSprite == null || tex == null)
            return;
        Rect full = UIMath.UVRectToPixels(mGlyphRegion, tex.width, tex.height, true);
        Rect trimmed = mAtlasSprite.outerRect;
        if (mAtlas.coordinateMode == UISpriteAtlas.CoordinateMode.UvUnits)
            trimmed = UIMath.UVRectToPixels(trimmed, tex.width, tex.height, true);
        mGlyphData.Trim(Mathf.RoundToInt(trimmed.xMin - full.xMin), Mathf.RoundToInt(trimmed.yMin - full.yMin),
            Mathf.RoundToInt(trimmed.xMax - full.xMin), Mathf.RoundToInt(trimmed.yMax - full.yMin));
    }

    public BMInlineSymbol LookupSymbol(string sequence, bool create)
    {
        for (int i = 0; i < mSymbols.Count; ++i)
            if (mSymbols[i].sequence == sequence)
                return mSymbols[i];
        if (!create)
            return null;
        var symbol = new BMInlineSymbol();
        symbol.sequence = sequence;
        mSymbols.Add(symbol);
        return symbol;
    }

    public BMInlineSymbol FindSymbolAt(string text, int offset, int textLength)
    {
        if (mSymbols.Count == 0)
            return null;
        UISpriteAtlas a = atlas;
        for (int i = 0; i < mSymbols.Count; ++i)
        {
            BMInlineSymbol symbol = mSymbols[i];
            int length = symbol.length;
            if (length <= 0 || length > textLength - offset)
                continue;
            bool match = true;
            for (int c = 0; c < length; ++c)
            {
                if (text[offset + c] != symbol.sequence[c])
                {
                    match = false;
                    break;
                }
            }
            if (match && symbol.Validate(a))
                return symbol;
        }
        return null;
    }

    public void BindSymbol(string sequence, string spriteName)
    {
        LookupSymbol(sequence, true).spriteName = spriteName;
        Invalidate();
    }

    public void UnbindSymbol(string sequence)
    {
        BMInlineSymbol symbol = LookupSymbol(sequence, false);
        if (symbol != null)
            mSymbols.Remove(symbol);
        Invalidate();
    }

    public void RekeySymbol(string before, string after)
    {
        BMInlineSymbol symbol = LookupSymbol(before, false);
        if (symbol != null)
            symbol.sequence = after;
        Invalidate();
    }

    public bool ReferencesSprite(string spriteName)
    {
        if (string.IsNullOrEmpty(spriteName))
            return false;
        if (spriteName == atlasSpriteName)
            return true;
        for (int i = 0; i < mSymbols.Count; ++i)
            if (mSymbols[i].spriteName == spriteName)
                return true;
        return false;
    }
}
