using KestoEngine;

// The widget that draws one sprite of an atlas, found by name: simple, sliced, tiled or filled
// (the builders are in UISpriteWidgetGeometry.cs).
public partial class UISpriteWidget : UIWidget
{
    public enum SpriteType
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
    }

    public enum FillDirection
    {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4,
    }

    [SerializeField] UISpriteAtlas mAtlas;
    [SerializeField] string mSpriteName;
    UISpriteAtlas.Sprite mSprite;
    [SerializeField] bool mDrawCenter = true;
    [SerializeField] SpriteType mType = SpriteType.Simple;
    [SerializeField] FillDirection mFillDirection = FillDirection.Radial360;
    [SerializeField] float mFillAmount = 1f;
    [SerializeField] bool mReverseFill = false;
    Rect mInner;
    Rect mInnerUV;
    Rect mOuter;
    Rect mOuterUV;
    Vector3 mLastScale = Vector3.one;
    bool mSpriteSet = false;

    // Slot order after the widget's: RefreshUVs, the type setter and getter.
    public virtual void RefreshUVs(bool force)
    {
        SpriteType kind = type;
        if (kind == SpriteType.Sliced || kind == SpriteType.Tiled)
        {
            Vector3 scale = ownTransform.localScale;
            if (mLastScale != scale)
            {
                mLastScale = scale;
                mDirty = true;
            }
        }
        if (!isValid || !force)
            return;
        Texture tex = mainTexture;
        if (tex == null)
            return;
        mOuter = mSprite.outerRect;
        mInner = InnerWithinOuter(mSprite.innerRect, mOuter);
        mInnerUV = mInner;
        mOuterUV = mOuter;
        if (mAtlas.coordinateMode == UISpriteAtlas.CoordinateMode.PixelUnits)
        {
            mOuterUV = UIMath.PixelRectToUV(mOuterUV, tex.width, tex.height);
            mInnerUV = UIMath.PixelRectToUV(mInnerUV, tex.width, tex.height);
        }
    }

    public virtual SpriteType type
    {
        get { return mType; }
        set
        {
            if (mType != value)
            {
                mType = value;
                Invalidate();
            }
        }
    }

    public UISpriteAtlas atlas
    {
        get { return mAtlas; }
        set
        {
            if (mAtlas == value)
                return;
            mAtlas = value;
            mSpriteSet = false;
            mSprite = null;
            material = mAtlas != null ? mAtlas.material : null;
            if (string.IsNullOrEmpty(mSpriteName) && mAtlas != null && mAtlas.spriteList.Count > 0)
            {
                AssignSprite(mAtlas.spriteList[0]);
                mSpriteName = mSprite != null ? mSprite.name : mSpriteName;
            }
            if (!string.IsNullOrEmpty(mSpriteName))
            {
                string name = mSpriteName;
                mSpriteName = "";
                spriteName = name;
                mDirty = true;
                RefreshUVs(true);
            }
        }
    }

    public string spriteName
    {
        get { return mSpriteName; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (string.IsNullOrEmpty(mSpriteName))
                    return;
                mSpriteName = "";
                mSprite = null;
                mDirty = true;
                mSpriteSet = false;
            }
            else if (mSpriteName != value)
            {
                mSpriteName = value;
                mSprite = null;
                mDirty = true;
                mSpriteSet = false;
                if (isValid)
                    RefreshUVs(true);
            }
        }
    }

    public bool isValid { get { return ResolveSprite() != null; } }

    public override Material material
    {
        get
        {
            Material mat = base.material;
            if (mat != null)
                return mat;
            mat = mAtlas != null ? mAtlas.material : null;
            mSprite = null;
            base.material = mat;
            if (mat != null)
                RefreshUVs(true);
            return mat;
        }
        set { base.material = value; }
    }

    public Rect innerUV
    {
        get
        {
            RefreshUVs(false);
            return mInnerUV;
        }
    }

    public Rect outerUV
    {
        get
        {
            RefreshUVs(false);
            return mOuterUV;
        }
    }

    public bool drawCenter
    {
        get { return mDrawCenter; }
        set
        {
            if (mDrawCenter != value)
            {
                mDrawCenter = value;
                Invalidate();
            }
        }
    }

    public FillDirection fillDirection
    {
        get { return mFillDirection; }
        set
        {
            if (mFillDirection != value)
            {
                mFillDirection = value;
                mDirty = true;
            }
        }
    }

    public float fillAmount
    {
        get { return mFillAmount; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (mFillAmount != clamped)
            {
                mFillAmount = clamped;
                mDirty = true;
            }
        }
    }

    public bool reverseFill
    {
        get { return mReverseFill; }
        set
        {
            if (mReverseFill != value)
            {
                mReverseFill = value;
                mDirty = true;
            }
        }
    }

    public override bool hasEdgeInsets { get { return type == SpriteType.Sliced; } }

    // Margins trimmed from a simple sprite, as fractions of its size (left, top, right, bottom).
    public override Vector4 extraPadding
    {
        get
        {
            if (type == SpriteType.Simple && isValid)
                return new Vector4(mSprite.padLeft, mSprite.padTop, mSprite.padRight, mSprite.padBottom);
            return Vector4.zero;
        }
    }

    // A sliced sprite's border in pixels: (left, top, right, bottom) on rectangles whose y counts
    // down from the top, times the atlas's pixel scale.
    public override Vector4 edgeInsets
    {
        get
        {
            if (type != SpriteType.Sliced)
                return Vector4.zero;
            UISpriteAtlas.Sprite sp = ResolveSprite();
            if (sp == null)
                return Vector4.zero;
            Rect outer = sp.outerRect;
            Rect inner = InnerWithinOuter(sp.innerRect, outer);
            Texture tex = mainTexture;
            if (mAtlas.coordinateMode == UISpriteAtlas.CoordinateMode.UvUnits && tex != null)
            {
                outer = UIMath.UVRectToPixels(outer, tex.width, tex.height, true);
                inner = UIMath.UVRectToPixels(inner, tex.width, tex.height, true);
            }
            return new Vector4(inner.x - outer.x, inner.y - outer.y, outer.xMax - inner.xMax, outer.yMax - inner.yMax)
                * mAtlas.pixelScale;
        }
    }

    // A sprite's inner rectangle (its borders) kept within its outer one: borders larger than the
    // sprite itself end at its edges.
    public static Rect InnerWithinOuter(Rect inner, Rect outer)
    {
        float x0 = Mathf.Min(outer.x, outer.x + outer.width), x1 = Mathf.Max(outer.x, outer.x + outer.width);
        float y0 = Mathf.Min(outer.y, outer.y + outer.height), y1 = Mathf.Max(outer.y, outer.y + outer.height);
        float ix0 = Mathf.Clamp(Mathf.Min(inner.x, inner.x + inner.width), x0, x1);
        float ix1 = Mathf.Clamp(Mathf.Max(inner.x, inner.x + inner.width), ix0, x1);
        float iy0 = Mathf.Clamp(Mathf.Min(inner.y, inner.y + inner.height), y0, y1);
        float iy1 = Mathf.Clamp(Mathf.Max(inner.y, inner.y + inner.height), iy0, y1);
        if (ix0 == Mathf.Min(inner.x, inner.x + inner.width) && ix1 == Mathf.Max(inner.x, inner.x + inner.width)
            && iy0 == Mathf.Min(inner.y, inner.y + inner.height) && iy1 == Mathf.Max(inner.y, inner.y + inner.height))
            return inner;
        // The same orientation as the rectangle given.
        float x = inner.width < 0f ? ix1 : ix0, w = inner.width < 0f ? ix0 - ix1 : ix1 - ix0;
        float y = inner.height < 0f ? iy1 : iy0, h = inner.height < 0f ? iy0 - iy1 : iy1 - iy0;
        return new Rect(x, y, w, h);
    }

    public UISpriteAtlas.Sprite ResolveSprite()
    {
        if (!mSpriteSet)
            mSprite = null;
        if (mSprite == null && mAtlas != null)
        {
            if (!string.IsNullOrEmpty(mSpriteName))
            {
                UISpriteAtlas.Sprite found = mAtlas.FindSprite(mSpriteName);
                if (found == null)
                    return null;
                AssignSprite(found);
            }
            if (mSprite == null && mAtlas.spriteList.Count > 0)
            {
                UISpriteAtlas.Sprite first = mAtlas.spriteList[0];
                if (first == null)
                    return null;
                AssignSprite(first);
                mSpriteName = first.name;
            }
            if (mSprite != null)
            {
                material = mAtlas.material;
                RefreshUVs(true);
            }
        }
        return mSprite;
    }

    public void AssignSprite(UISpriteAtlas.Sprite sprite)
    {
        mDirty = true;
        mSpriteSet = true;
        if (sprite != null)
        {
            mSprite = sprite;
            mSpriteName = sprite.name;
        }
        else
        {
            mSpriteName = mSprite != null ? mSprite.name : "";
            mSprite = null;
        }
    }

    public override void SnapToPixels()
    {
        if (!isValid)
            return;
        RefreshUVs(false);
        Transform t = ownTransform;
        SpriteType kind = type;
        if (kind == SpriteType.Sliced || kind == SpriteType.Tiled)
        {
            Vector3 pos = t.localPosition;
            t.localPosition = new Vector3(Mathf.RoundToInt(pos.x), Mathf.RoundToInt(pos.y), Mathf.RoundToInt(pos.z));
            Vector3 s = t.localScale;
            if (kind == SpriteType.Sliced)
                t.localScale = new Vector3(2 * Mathf.RoundToInt(s.x * 0.5f), 2 * Mathf.RoundToInt(s.y * 0.5f), 1f);
            else
                t.localScale = new Vector3(Mathf.RoundToInt(s.x), Mathf.RoundToInt(s.y), 1f);
            return;
        }

        Vector3 scale = t.localScale;
        Texture tex = mainTexture;
        if (tex != null)
        {
            Rect rect = UIMath.UVRectToPixels(outerUV, tex.width, tex.height, true);
            float ps = mAtlas.pixelScale;
            scale.x = Mathf.RoundToInt(rect.width * ps) * (scale.x < 0f ? -1f : 1f);
            scale.y = Mathf.RoundToInt(rect.height * ps) * (scale.y < 0f ? -1f : 1f);
            t.localScale = new Vector3(scale.x, scale.y, 1f);
        }
        int w = Mathf.RoundToInt(Mathf.Abs(scale.x) * (1f + mSprite.padLeft + mSprite.padRight));
        int h = Mathf.RoundToInt(Mathf.Abs(scale.y) * (1f + mSprite.padTop + mSprite.padBottom));
        Vector3 p = t.localPosition;
        p.x = Mathf.CeilToInt(p.x * 4f) >> 2;
        p.y = Mathf.CeilToInt(p.y * 4f) >> 2;
        p.z = Mathf.RoundToInt(p.z);
        int column = (int)pivot % 3;
        int row = (int)pivot / 3;
        if (w % 2 == 1 && column == 1)
            p.x += 0.5f;
        if (h % 2 == 1 && row == 1)
            p.y += 0.5f;
        t.localPosition = p;
    }

    protected override void OnStarted()
    {
        if (mAtlas != null)
            RefreshUVs(true);
    }

    protected override void Update()
    {
        base.Update();
        if (mDirty || !mSpriteSet)
        {
            mSpriteSet = true;
            mSprite = null;
            mDirty = true;
            RefreshUVs(true);
        }
        else
        {
            RefreshUVs(false);
        }
    }

    public override void FillQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        switch (type)
        {
            case SpriteType.Simple: BuildSimpleQuads(verts, uvs, cols); break;
            case SpriteType.Sliced: BuildSlicedQuads(verts, uvs, cols); break;
            case SpriteType.Tiled: BuildTiledQuads(verts, uvs, cols); break;
            case SpriteType.Filled: BuildFilledQuads(verts, uvs, cols); break;
        }
    }
}
