using KestoEngine;

// Draws one texture (or a rectangle of it) as a single quad, without an atlas. Without a
// material it makes its own from a shader and the texture.
public class UITextureWidget : UIWidget
{
    // The unlit UI shader of the kit.
    public const string TextureWidgetDefaultShader = "Kesto UI/Vertex Color";

    [SerializeField] Shader mShader;
    [SerializeField] Texture mTextureField;
    Material mDynamicMaterial;
    [SerializeField] Rect mUVRect = new Rect(0f, 0f, 1f, 1f);
    bool mCreatingMaterial = false;
    int mPremultiplied = -1;

    public Rect uvRect
    {
        get { return mUVRect; }
        set
        {
            if (mUVRect != value)
            {
                mUVRect = value;
                Invalidate();
            }
        }
    }

    public Shader shader
    {
        get
        {
            if (mShader == null)
            {
                Material mat = material;
                if (mat != null)
                    mShader = mat.shader;
                if (mShader == null)
                    mShader = Shader.Find(TextureWidgetDefaultShader);
            }
            return mShader;
        }
        set
        {
            if (mShader != value)
            {
                mShader = value;
                Material mat = material;
                if (mat != null)
                    mat.shader = value;
                mPremultiplied = -1;
            }
        }
    }

    public bool hasDynamicMaterial { get { return mDynamicMaterial != null; } }

    public bool premultipliedAlpha
    {
        get
        {
            if (mPremultiplied == -1)
            {
                Material mat = material;
                mPremultiplied = mat != null && mat.shader != null && mat.shader.name.Contains(UISpriteAtlas.PremultipliedShaderMarker) ? 1 : 0;
            }
            return mPremultiplied == 1;
        }
    }

    public override bool retainMaterial { get { return true; } }

    public override Material material
    {
        get
        {
            if (mCreatingMaterial || mMaterial != null)
                return mMaterial;
            mCreatingMaterial = true;
            Texture tex = mainTexture;
            if (tex != null)
            {
                if (mShader == null)
                    mShader = Shader.Find(TextureWidgetDefaultShader);
                Material made = new Material(mShader);
                made.hideFlags = HideFlags.NotSaved;
                made.mainTexture = tex;
                mDynamicMaterial = made;
                base.material = made;
                mPremultiplied = 0;
            }
            mCreatingMaterial = false;
            return mMaterial;
        }
        set
        {
            if (value != mDynamicMaterial && mDynamicMaterial != null)
            {
                UITools.SafeDestroy(mDynamicMaterial);
                mDynamicMaterial = null;
            }
            base.material = value;
            mPremultiplied = -1;
        }
    }

    public override Texture mainTexture
    {
        get { return mTextureField != null ? mTextureField : base.mainTexture; }
        set
        {
            if (mOwnerPanel != null && mMaterial != null)
                mOwnerPanel.UnregisterWidget(this);
            if (mMaterial == null)
            {
                Material made = new Material(shader);
                made.hideFlags = HideFlags.NotSaved;
                mDynamicMaterial = made;
                mMaterial = made;
            }
            mOwnerPanel = null;
            mTexture = value;
            mTextureField = value;
            mMaterial.mainTexture = value;
            if (enabled)
                AttachToPanel();
        }
    }

    public override void SnapToPixels()
    {
        Texture tex = mainTexture;
        if (tex != null)
            ownTransform.localScale = new Vector3(tex.width * mUVRect.width, tex.height * mUVRect.height, 1f);
        base.SnapToPixels();
    }

    public override void FillQuads(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> cols)
    {
        Rect r = mUVRect;
        verts.Add(new Vector3(1f, 0f, 0f));
        verts.Add(new Vector3(1f, -1f, 0f));
        verts.Add(new Vector3(0f, -1f, 0f));
        verts.Add(new Vector3(0f, 0f, 0f));
        uvs.Add(new Vector2(r.x + r.width, r.y + r.height));
        uvs.Add(new Vector2(r.x + r.width, r.y));
        uvs.Add(new Vector2(r.x, r.y));
        uvs.Add(new Vector2(r.x, r.y + r.height));
        Color c = color;
        c.a *= mOwnerPanel != null ? mOwnerPanel.alpha : 1f;
        if (premultipliedAlpha)
            c = UITools.Premultiply(c);
        Color32 c32 = c;
        cols.Add(c32);
        cols.Add(c32);
        cols.Add(c32);
        cols.Add(c32);
    }

    protected override void OnDestroy()
    {
        base.OnDestroy();
        UITools.SafeDestroy(mDynamicMaterial);
    }
}
