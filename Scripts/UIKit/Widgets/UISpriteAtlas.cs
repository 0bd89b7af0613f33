using System;
using System.Collections.Generic;
using KestoEngine;

// One texture atlas: a material whose main texture holds the sprites, and the named rectangles
// of those sprites. An atlas may redirect to another; every property and lookup then follows it.
public class UISpriteAtlas : MonoBehaviour
{
    public const string UiSpriteDefaultName = "Sprite";
    public const string UiAtlasNoTextureError = "UISpriteAtlas: cannot change the coordinate mode without a material and its main texture";
    // Shaders whose name holds this draw colours with premultiplied alpha (atlases, fonts, labels).
    public const string PremultipliedShaderMarker = "Premultiplied";

    public enum CoordinateMode
    {
        PixelUnits = 0,
        UvUnits = 1,
    }

    [Serializable]
    public class Sprite
    {
        public string name = UiSpriteDefaultName;
        public Rect outerRect = new Rect(0f, 0f, 1f, 1f);
        public Rect innerRect = new Rect(0f, 0f, 1f, 1f);
        public float padLeft = 0f;
        public float padRight = 0f;
        public float padTop = 0f;
        public float padBottom = 0f;

        public bool IsPadded
        {
            get { return padLeft != 0f || padRight != 0f || padTop != 0f || padBottom != 0f; }
        }
    }

    [SerializeField] Material mMaterial;
    [SerializeField] List<Sprite> mSpriteList = new List<Sprite>();
    [SerializeField] UISpriteAtlas mRedirect;
    [NonSerialized] bool mStoredDataChecked;
    [SerializeField] CoordinateMode mCoordinateMode = CoordinateMode.PixelUnits;
    [SerializeField] float mPixelScale = 1f;
    [SerializeField] int mPremultipliedState = -1;

    public Material material
    {
        get { return target != null ? target.material : mMaterial; }
        set
        {
            if (target != null)
            {
                target.material = value;
                return;
            }
            if (mMaterial == null)
            {
                mPremultipliedState = 0;
                mMaterial = value;
                return;
            }
            NotifyUsers();
            mPremultipliedState = -1;
            mMaterial = value;
            NotifyUsers();
        }
    }

    public bool usesPremultipliedAlpha
    {
        get
        {
            if (target != null)
                return target.usesPremultipliedAlpha;
            if (mPremultipliedState == -1)
            {
                Material mat = material;
                mPremultipliedState = mat != null && mat.shader != null && mat.shader.name.Contains(PremultipliedShaderMarker) ? 1 : 0;
            }
            return mPremultipliedState == 1;
        }
    }

    public List<Sprite> spriteList
    {
        get { return target != null ? target.spriteList : mSpriteList; }
        set
        {
            if (target != null)
                target.spriteList = value;
            else
                mSpriteList = value;
        }
    }

    public Texture texture
    {
        get
        {
            if (target != null)
                return target.texture;
            return mMaterial != null ? mMaterial.mainTexture : null;
        }
    }

    public CoordinateMode coordinateMode
    {
        get { return target != null ? target.coordinateMode : mCoordinateMode; }
        set
        {
            if (target != null)
            {
                target.coordinateMode = value;
                return;
            }
            if (mCoordinateMode == value)
                return;
            Texture tex = mMaterial != null ? mMaterial.mainTexture : null;
            if (tex == null)
            {
                Debug.LogError(UiAtlasNoTextureError, this);
                return;
            }
            mCoordinateMode = value;
            int w = tex.width;
            int h = tex.height;
            for (int i = 0; i < mSpriteList.Count; ++i)
            {
                Sprite s = mSpriteList[i];
                if (s == null)
                    continue;
                if (value == CoordinateMode.UvUnits)
                {
                    s.outerRect = UIMath.PixelRectToUV(s.outerRect, w, h);
                    s.innerRect = UIMath.PixelRectToUV(s.innerRect, w, h);
                }
                else
                {
                    s.outerRect = UIMath.UVRectToPixels(s.outerRect, w, h, true);
                    s.innerRect = UIMath.UVRectToPixels(s.innerRect, w, h, true);
                }
            }
        }
    }

    public float pixelScale
    {
        get { return target != null ? target.pixelScale : mPixelScale; }
        set
        {
            if (target != null)
            {
                target.pixelScale = value;
                return;
            }
            float clamped = Mathf.Clamp(value, 0.25f, 4f);
            if (mPixelScale != clamped)
            {
                mPixelScale = clamped;
                NotifyUsers();
            }
        }
    }

    public const string RedirectCycleError = "UISpriteAtlas: refused a redirect that leads back to the atlas ";
    public const string NonFiniteSpritesError = "UISpriteAtlas: refused the sprites whose rectangles are not finite in the atlas ";

    // The atlas this one redirects to, once its stored data has been checked.
    UISpriteAtlas target
    {
        get
        {
            if (!mStoredDataChecked)
                CheckStoredData();
            return mRedirect;
        }
    }

    void Awake()
    {
        if (!mStoredDataChecked)
            CheckStoredData();
    }

    // Stored data may come from anywhere: a redirect that comes back here is dropped, and so are
    // sprites that would put non-finite vertices on screen; each with one error.
    void CheckStoredData()
    {
        mStoredDataChecked = true;
        if (mRedirect != null)
        {
            var seen = new HashSet<UISpriteAtlas>();
            seen.Add(this);
            for (UISpriteAtlas a = mRedirect; a != null; a = a.mRedirect)
            {
                if (a == this)
                {
                    Debug.LogError(RedirectCycleError + "\"" + name + "\"", this);
                    mRedirect = null;
                    break;
                }
                // A loop further on is cut by the atlas it passes through.
                if (!seen.Add(a))
                    break;
            }
        }
        if (mSpriteList == null)
            mSpriteList = new List<Sprite>();
        int removed = mSpriteList.RemoveAll(sp => sp != null && !IsFinite(sp));
        if (removed > 0)
            Debug.LogError(NonFiniteSpritesError + "\"" + name + "\": " + removed, this);
    }

    static bool IsFinite(float v)
    {
        return !float.IsNaN(v) && !float.IsInfinity(v);
    }

    static bool IsFinite(Rect r)
    {
        return IsFinite(r.x) && IsFinite(r.y) && IsFinite(r.width) && IsFinite(r.height);
    }

    static bool IsFinite(Sprite sp)
    {
        return IsFinite(sp.outerRect) && IsFinite(sp.innerRect) && IsFinite(sp.padLeft) && IsFinite(sp.padRight)
            && IsFinite(sp.padTop) && IsFinite(sp.padBottom);
    }

    public UISpriteAtlas redirect
    {
        get { return target; }
        set
        {
            if (value == this)
                value = null;
            if (mRedirect == value)
                return;
            // Two atlases never point at each other.
            if (value != null && value.redirect == this)
                value.redirect = null;
            // Nor does a longer chain come back here.
            if (value != null && value.RedirectsTo(this))
            {
                Debug.LogError(RedirectCycleError + "\"" + name + "\"", this);
                return;
            }
            if (mRedirect != null)
                NotifyUsers();
            mRedirect = value;
            NotifyUsers();
        }
    }

    public Sprite FindSprite(string name)
    {
        if (target != null)
            return target.FindSprite(name);
        if (string.IsNullOrEmpty(name))
            return null;
        for (int i = 0; i < mSpriteList.Count; ++i)
        {
            Sprite s = mSpriteList[i];
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(s.name, name, StringComparison.Ordinal))
                return s;
        }
        return null;
    }

    public List<string> ListSpriteNames()
    {
        if (target != null)
            return target.ListSpriteNames();
        var names = new List<string>();
        for (int i = 0; i < mSpriteList.Count; ++i)
        {
            Sprite s = mSpriteList[i];
            if (s != null && !string.IsNullOrEmpty(s.name))
                names.Add(s.name);
        }
        return names;
    }

    // An exact match ignoring case wins; otherwise every sprite whose name holds every word.
    public List<string> ListSpriteNames(string match)
    {
        if (target != null)
            return target.ListSpriteNames(match);
        if (string.IsNullOrEmpty(match))
            return ListSpriteNames();
        var names = new List<string>();
        for (int i = 0; i < mSpriteList.Count; ++i)
        {
            Sprite s = mSpriteList[i];
            if (s != null && !string.IsNullOrEmpty(s.name) && string.Equals(match, s.name, StringComparison.OrdinalIgnoreCase))
            {
                names.Add(s.name);
                return names;
            }
        }
        string[] parts = match.Split(new char[] { ' ' }, StringSplitOptions.RemoveEmptyEntries);
        for (int p = 0; p < parts.Length; ++p)
            parts[p] = parts[p].ToLower();
        for (int i = 0; i < mSpriteList.Count; ++i)
        {
            Sprite s = mSpriteList[i];
            if (s == null || string.IsNullOrEmpty(s.name))
                continue;
            string lowered = s.name.ToLower();
            bool all = true;
            for (int p = 0; p < parts.Length && all; ++p)
                all = lowered.Contains(parts[p]);
            if (all)
                names.Add(s.name);
        }
        return names;
    }

    public bool RedirectsTo(UISpriteAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (atlas == this)
            return true;
        return target != null && target.RedirectsTo(atlas);
    }

    public static bool AreRelated(UISpriteAtlas a, UISpriteAtlas b)
    {
        return a != null && b != null && (a == b || a.RedirectsTo(b) || b.RedirectsTo(a));
    }

    // Every user of this atlas rebuilds: sprites take the atlas again. Fonts and labels join them
    // when they exist.
    public void NotifyUsers()
    {
        if (target != null)
            target.NotifyUsers();
        KestoEngine.Object[] found = KestoEngine.Object.FindObjectsOfType(typeof(UISpriteWidget));
        for (int i = 0; i < found.Length; ++i)
        {
            UISpriteWidget sprite = found[i] as UISpriteWidget;
            if (sprite == null || !AreRelated(sprite.atlas, this))
                continue;
            UISpriteAtlas atlas = sprite.atlas;
            sprite.atlas = null;
            sprite.atlas = atlas;
        }
        KestoEngine.Object[] fonts = Resources.FindObjectsOfTypeAll(typeof(UITextFont));
        for (int i = 0; i < fonts.Length; ++i)
        {
            UITextFont font = fonts[i] as UITextFont;
            if (font == null || !AreRelated(font.atlas, this))
                continue;
            UISpriteAtlas atlas = font.atlas;
            font.atlas = null;
            font.atlas = atlas;
        }
        UILabelWidget[] labels = UITools.FindAllOfType<UILabelWidget>();
        for (int i = 0; i < labels.Length; ++i)
        {
            UILabelWidget label = labels[i];
            if (label == null || !label.enabled || !UITools.IsActive(label.gameObject) || label.textFont == null
                || !AreRelated(label.textFont.atlas, this))
                continue;
            UITextFont font = label.textFont;
            label.textFont = null;
            label.textFont = font;
        }
    }
}
