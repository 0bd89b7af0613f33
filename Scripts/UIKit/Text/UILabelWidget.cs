using System.Text;
using KestoEngine;

// A text widget: the text is masked, wrapped and limited to a number of lines (optionally shrunk
// by its scale until it fits), measured, and filled as one quad per printed character plus the
// shadow or outline copies. Setters only mark the layout stale; it is rebuilt on the next read.
public class UILabelWidget : UIWidget
{
    public enum TextEffect
    {
        None = 0,
        DropShadow = 1,
        Outline = 2,
    }

    // What a masked label shows for each character.
    public const string PasswordMaskText = "*";

    [SerializeField] UITextFont mFont;
    [SerializeField] string mText = "";
    string mLayoutText;
    string mLastText = "";
    [SerializeField] int mWrapWidth = 0;
    [SerializeField] bool mParseMarkup = true;
    [SerializeField] int mLineLimit = 0;
    [SerializeField] bool mMasked = false;
    [SerializeField] bool mRevealLastChar = false;
    [SerializeField] TextEffect mEffect = TextEffect.None;
    [SerializeField] Color mEffectTint = Color.black;
    [SerializeField] UITextFont.SymbolTint mSymbolTint = UITextFont.SymbolTint.White;
    [SerializeField] Vector2 mEffectOffset = Vector2.one;
    [SerializeField] bool mFitByScaling = false;
    [SerializeField] float mLegacyLineWidth = 0f;
    [SerializeField] bool mLegacySingleLineFlag = true;
    bool mShouldBeProcessed = true;
    Vector3 mLastScale = Vector3.one;
    int mLastWrapWidth = 0;
    bool mLastMarkup = true;
    int mLastLineLimit = 0;
    bool mLastMasked = false;
    bool mLastReveal = false;
    int mLastEffect = 0;
    Vector2 mPrintedSize = Vector2.zero;
    bool mPremultiplyGlyphs = false;

    public UITextFont textFont
    {
        get { return mFont; }
        set
        {
            if (mFont == value)
                return;
            mFont = value;
            material = mFont != null ? mFont.material : null;
            mDirty = true;
            needsLayout = true;
            Invalidate();
        }
    }

    public string text
    {
        get { return mText; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (!string.IsNullOrEmpty(mText))
                    mText = "";
                needsLayout = true;
            }
            else if (mText != value)
            {
                mText = value;
                needsLayout = true;
                if (mFitByScaling)
                    SnapToPixels();
            }
        }
    }

    public bool parseMarkup
    {
        get { return mParseMarkup; }
        set
        {
            if (mParseMarkup == value)
                return;
            mParseMarkup = value;
            needsLayout = true;
            if (value)
                mMasked = false;
        }
    }

    public UITextFont.SymbolTint symbolTint
    {
        get { return mSymbolTint; }
        set
        {
            if (mSymbolTint == value)
                return;
            mSymbolTint = value;
            needsLayout = true;
        }
    }

    public int wrapWidth
    {
        get { return mWrapWidth; }
        set
        {
            if (mWrapWidth == value)
                return;
            mWrapWidth = value;
            needsLayout = true;
            if (mFitByScaling)
                SnapToPixels();
        }
    }

    public bool allowMultipleLines
    {
        get { return mLineLimit != 1; }
        set
        {
            if (allowMultipleLines == value)
                return;
            mLineLimit = value ? 0 : 1;
            needsLayout = true;
            if (value)
                mMasked = false;
        }
    }

    public int lineLimit
    {
        get { return mLineLimit; }
        set
        {
            if (mLineLimit == value)
                return;
            mLineLimit = value < 0 ? 0 : value;
            needsLayout = true;
            if (value == 1)
                mMasked = false;
        }
    }

    public bool masked
    {
        get { return mMasked; }
        set
        {
            if (mMasked == value)
                return;
            if (value)
            {
                mLineLimit = 1;
                mParseMarkup = false;
            }
            mMasked = value;
            needsLayout = true;
        }
    }

    public bool revealLastChar
    {
        get { return mRevealLastChar; }
        set
        {
            if (mRevealLastChar == value)
                return;
            mRevealLastChar = value;
            needsLayout = true;
        }
    }

    public TextEffect effect
    {
        get { return mEffect; }
        set
        {
            if (mEffect == value)
                return;
            mEffect = value;
            needsLayout = true;
        }
    }

    public Color effectTint
    {
        get { return mEffectTint; }
        set
        {
            if (mEffectTint.r == value.r && mEffectTint.g == value.g && mEffectTint.b == value.b && mEffectTint.a == value.a)
                return;
            mEffectTint = value;
            if (mEffect != TextEffect.None)
                needsLayout = true;
        }
    }

    public Vector2 effectOffset
    {
        get { return mEffectOffset; }
        set
        {
            if (mEffectOffset == value)
                return;
            mEffectOffset = value;
            needsLayout = true;
        }
    }

    public bool fitByScaling
    {
        get { return mFitByScaling; }
        set
        {
            if (mFitByScaling == value)
                return;
            mFitByScaling = value;
            needsLayout = true;
        }
    }

    public float legacyLineWidth { get { return mLegacyLineWidth; } set { mLegacyLineWidth = value; } }
    public bool legacySingleLineFlag { get { return mLegacySingleLineFlag; } set { mLegacySingleLineFlag = value; } }

    public Vector2 printedSize { get { return mPrintedSize; } }

    public bool needsLayout
    {
        get
        {
            return mShouldBeProcessed || mText != mLastText || mWrapWidth != mLastWrapWidth || mParseMarkup != mLastMarkup
                || mLineLimit != mLastLineLimit || mMasked != mLastMasked || mRevealLastChar != mLastReveal || (int)mEffect != mLastEffect;
        }
        set
        {
            if (value)
            {
                mDirty = true;
                mShouldBeProcessed = true;
            }
            else
            {
                mShouldBeProcessed = false;
                mLastText = mText;
                mLastWrapWidth = mWrapWidth;
                mLastMarkup = mParseMarkup;
                mLastLineLimit = mLineLimit;
                mLastMasked = mMasked;
                mLastReveal = mRevealLastChar;
                mLastEffect = (int)mEffect;
            }
        }
    }

    // Without a font there is nothing to lay out: the text comes back as it is.
    public string layoutText
    {
        get
        {
            if (mFont == null)
                return mText;
            Vector3 scale = ownTransform.localScale;
            if (mLastScale != scale)
            {
                mLastScale = scale;
                mShouldBeProcessed = true;
            }
            if (needsLayout)
                RebuildLayout();
            return mLayoutText;
        }
    }

    public override Material material
    {
        get
        {
            Material mat = base.material;
            if (mat == null)
            {
                mat = mFont != null ? mFont.material : null;
                material = mat;
            }
            return mat;
        }
        set { base.material = value; }
    }

    public override Vector2 quadScale
    {
        get
        {
            if (mFont == null)
                return Vector2.one;
            if (needsLayout)
                RebuildLayout();
            return mPrintedSize;
        }
    }

    public override void Invalidate()
    {
        needsLayout = true;
        base.Invalidate();
    }

    protected override void OnStarted()
    {
        if (mLegacyLineWidth > 0f)
        {
            mWrapWidth = Mathf.RoundToInt(mLegacyLineWidth);
            mLegacyLineWidth = 0f;
        }
        if (!mLegacySingleLineFlag)
        {
            mLineLimit = 1;
            mLegacySingleLineFlag = true;
        }
        Material mat = mFont != null ? mFont.material : null;
        mPremultiplyGlyphs = mat != null && mat.shader != null && mat.shader.name != null
            && mat.shader.name.Contains(UISpriteAtlas.PremultipliedShaderMarker);
    }

    // Runs of whole scales that wrap alike, crossed before the fit searches the rest by halves.
    const int kFitRuns = 64;
    public const string NonFiniteScaleWarning = "UILabelWidget: refused a scale that is not finite on ";

    void RebuildLayout()
    {
        mDirty = true;
        needsLayout = false;
        mLastText = mText;
        Transform t = ownTransform;
        float scale = Mathf.Abs(t.localScale.x);
        float maxHeight = mFont.pixelHeight * mLineLimit;
        if (float.IsInfinity(scale) || float.IsNaN(scale))
            Debug.LogWarning(NonFiniteScaleWarning + UITools.HierarchyPath(gameObject), this);
        if (!(scale > 0f) || float.IsInfinity(scale))
        {
            mPrintedSize.x = 1f;
            t.localScale = new Vector3(0.01f, 0.01f, 1f);
            mLayoutText = "";
        }
        else
        {
            LayOutAt(scale);
            if (mFitByScaling)
            {
                scale = FitHeight(scale, maxHeight);
                if (mWrapWidth > 0)
                {
                    float maxX = mWrapWidth / scale;
                    float candidate = maxX < mPrintedSize.x * scale ? maxX / mPrintedSize.x * scale : scale;
                    scale = Mathf.Min(candidate, scale);
                }
                scale = Mathf.Round(scale);
                t.localScale = new Vector3(scale, scale, 1f);
            }
            mPrintedSize.x = Mathf.Max(mPrintedSize.x, scale > 0f ? mWrapWidth / scale : 1f);
        }
        mPrintedSize.y = Mathf.Max(mPrintedSize.y, 1f);
    }

    // The layout text and its printed size at one scale.
    void LayOutAt(float scale)
    {
        if (mMasked)
        {
            var sb = new StringBuilder();
            if (mRevealLastChar)
            {
                for (int i = 0; i < mText.Length - 1; ++i)
                    sb.Append(PasswordMaskText);
                if (mText.Length > 0)
                    sb.Append(mText[mText.Length - 1]);
            }
            else
            {
                for (int i = 0; i < mText.Length; ++i)
                    sb.Append(PasswordMaskText);
            }
            mLayoutText = mFont.WrapToWidth(sb.ToString(), mWrapWidth / scale, mLineLimit, false, UITextFont.SymbolTint.Off);
        }
        else if (mWrapWidth > 0)
            mLayoutText = mFont.WrapToWidth(mText, mWrapWidth / scale, mFitByScaling ? 0 : mLineLimit, mParseMarkup, mSymbolTint);
        else if (!mFitByScaling && mLineLimit > 0)
            mLayoutText = mFont.WrapToWidth(mText, 100000f, mLineLimit, mParseMarkup, mSymbolTint);
        else
            mLayoutText = mText;
        mPrintedSize = !string.IsNullOrEmpty(mLayoutText) ? mFont.MeasureText(mLayoutText, mParseMarkup, mSymbolTint) : Vector2.one;
    }

    bool FitsHeight(float scale, float maxHeight)
    {
        return !(mLineLimit > 0 && maxHeight < mPrintedSize.y * scale);
    }

    // The line width in font pixels that the layout wraps to at a scale; 0 when it does not wrap.
    int WrapPixelsAt(double scale)
    {
        if (!mMasked && mWrapWidth <= 0)
            return 0;
        int pixels = Mathf.RoundToInt((mWrapWidth / (float)scale) * mFont.pixelHeight);
        return pixels < 1 ? 0 : pixels;
    }

    // Lowers the scale in whole steps until the text fits the line limit's height, or until the
    // next step would reach 1; the layout stays the one of the last scale tried. The layout
    // depends on the scale only through the wrapped line width, so a run of whole scales that
    // wrap alike is crossed at once: within it only the printed height decides.
    float FitHeight(float scale, float maxHeight)
    {
        if (FitsHeight(scale, maxHeight))
            return scale;
        float lower = Mathf.Round(scale - 1f);
        if (!(lower > 1f))
            return lower;
        double s = lower;
        LayOutAt(lower);
        for (int run = 0; run < kFitRuns; ++run)
        {
            if (FitsHeight((float)s, maxHeight))
                return (float)s;
            int wrap = WrapPixelsAt(s);
            double fit = LargestFittingScale(s, maxHeight);
            if (fit >= 2.0 && WrapPixelsAt(fit) == wrap)
            {
                LayOutAt((float)fit);
                return (float)fit;
            }
            // The lowest whole scale of this run; none of the run fits.
            double low = System.Math.Max(fit + 1.0, 2.0);
            double high = s;
            if (WrapPixelsAt(low) == wrap)
                high = low;
            while (high - low > 1.0)
            {
                double mid = System.Math.Floor(low + (high - low) * 0.5);
                if (WrapPixelsAt(mid) == wrap)
                    high = mid;
                else
                    low = mid;
            }
            if (high <= 2.0)
            {
                LayOutAt(2f);
                return 1f;
            }
            s = high - 1.0;
            LayOutAt((float)s);
        }
        return FitByHalves(s, maxHeight);
    }

    // The largest whole scale below s at which the current layout fits the height; 0 when none.
    double LargestFittingScale(double s, float maxHeight)
    {
        double fit = System.Math.Min(System.Math.Floor(maxHeight / (double)mPrintedSize.y), s - 1.0);
        if (fit < 0.0 || double.IsNaN(fit))
            fit = 0.0;
        // The estimate is off by a rounding at most: a few steps settle it.
        for (int i = 0; i < 4 && fit + 1.0 < s && FitsHeight((float)(fit + 1.0), maxHeight); ++i)
            fit += 1.0;
        for (int i = 0; i < 4 && fit >= 1.0 && !FitsHeight((float)fit, maxHeight); ++i)
            fit -= 1.0;
        if (fit >= 1.0 && !FitsHeight((float)fit, maxHeight))
            fit = 0.0;
        return fit;
    }

    // After many runs of wrap widths: the largest whole scale in [2, s) that fits, searched by
    // halves (a smaller scale wraps wider and never prints taller).
    float FitByHalves(double s, float maxHeight)
    {
        LayOutAt(2f);
        if (!FitsHeight(2f, maxHeight))
            return 1f;
        double low = 2.0, high = s;
        while (high - low > 1.0)
        {
            double mid = System.Math.Floor(low + (high - low) * 0.5);
            LayOutAt((float)mid);
            if (FitsHeight((float)mid, maxHeight))
                low = mid;
            else
                high = mid;
        }
        LayOutAt((float)low);
        return (float)low;
    }

    public override void SnapToPixels()
    {
        if (mFont == null)
        {
            base.SnapToPixels();
            return;
        }
        float p = mFont.pixelScale;
        Transform t = ownTransform;
        Vector3 scale = new Vector3(mFont.pixelHeight * p, mFont.pixelHeight * p, 1f);
        Vector3 pos = t.localPosition;
        pos.x = (Mathf.CeilToInt(pos.x / p * 4f) >> 2) * p;
        pos.y = (Mathf.CeilToInt(pos.y / p * 4f) >> 2) * p;
        pos.z = Mathf.RoundToInt(pos.z);
        t.localPosition = pos;
        t.localScale = scale;
        if (mFitByScaling)
            RebuildLayout();
    }

    public override void FillQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        if (mFont == null)
            return;
        int offset = verts.size;
        Color col = color;
        col.a *= panel != null ? panel.alpha : 1f;
        if (mFont.usesPremultipliedAlpha)
            col = UITools.Premultiply(col);

        int p = (int)pivot;
        UITextFont.LineAlign alignment;
        int lineWidth = 0;
        if (p == 0 || p == 3 || p == 6)
            alignment = UITextFont.LineAlign.Left;
        else if (p == 2 || p == 5 || p == 8)
            alignment = UITextFont.LineAlign.Right;
        else
            alignment = UITextFont.LineAlign.Center;
        if (alignment != UITextFont.LineAlign.Left)
            lineWidth = Mathf.RoundToInt(quadScale.x * mFont.pixelHeight);

        mFont.EmitText(layoutText, col, verts, uvs, cols, mParseMarkup, mSymbolTint, alignment, lineWidth, mPremultiplyGlyphs);

        if (mEffect != TextEffect.None)
        {
            int end = verts.size;
            float pixel = 1f / mFont.pixelHeight;
            float fx = pixel * mEffectOffset.x;
            float fy = pixel * mEffectOffset.y;
            AppendShadowCopy(verts, uvs, cols, offset, end, fx, -fy);
            if (mEffect == TextEffect.Outline)
            {
                offset = end;
                end = verts.size;
                AppendShadowCopy(verts, uvs, cols, offset, end, -fx, fy);
                offset = end;
                end = verts.size;
                AppendShadowCopy(verts, uvs, cols, offset, end, fx, fy);
                offset = end;
                end = verts.size;
                AppendShadowCopy(verts, uvs, cols, offset, end, -fx, -fy);
            }
        }
    }

    void AppendShadowCopy(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols, int start, int end, float x, float y)
    {
        Color c = mEffectTint;
        c.a *= color.a * (panel != null ? panel.alpha : 1f);
        if (mFont.usesPremultipliedAlpha)
            c = UITools.Premultiply(c);
        Color32 c32 = c;
        for (int i = start; i < end; ++i)
        {
            verts.Add(verts.buffer[i]);
            uvs.Add(uvs.buffer[i]);
            cols.Add(cols.buffer[i]);
            Vector3 v = verts.buffer[i];
            v.x += x;
            v.y += y;
            verts.buffer[i] = v;
            cols.buffer[i] = c32;
        }
    }
}
