using KestoEngine;

// The base of everything the kit draws. A subclass fills quads in local space (FillQuads); once a
// frame the panel asks Rebuild, which refills them only when something changed and takes them
// into the panel's space; the panel then appends them per material to its draw batch.
public abstract class UIWidget : MonoBehaviour
{
    public enum PivotPoint
    {
        TopLeft = 0,
        Top = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        Bottom = 7,
        BottomRight = 8,
    }

    const string kLayerWarning = "A widget was on another layer than its panel: moved to the panel's layer";

    protected Material mMaterial;
    protected Texture mTexture;
    GameObject mGameObject;
    Transform mTransform;
    protected UIWidgetPanel mOwnerPanel;
    protected UIWidgetGeometry mGeometry = new UIWidgetGeometry();
    // Stored with the widget: a scene or prefab keeps its colour, pivot and depth.
    [SerializeField] protected Color mTint = Color.white;
    [SerializeField] protected PivotPoint mPivotPoint = PivotPoint.Center;
    [SerializeField] protected int mDrawDepth = 0;
    protected bool mDirty = true;
    Matrix4x4 mWidgetToPanel;
    bool mShownByPanel = true;
    float mPrevAlpha = 0f;
    bool mPrevForce = false;
    Vector3 mLastCorner0;
    Vector3 mLastCorner1;

    // Overridden by the widget kinds, in this slot order.
    public virtual void FillQuads(UIList<Vector3> localVerts, UIList<Vector2> texCoords, UIList<Color32> vertColors) {}
    protected virtual void OnStarted() {}
    public virtual bool hasEdgeInsets { get { return false; } }
    public virtual bool retainMaterial { get { return false; } }
    public virtual Vector4 edgeInsets { get { return Vector4.zero; } }
    public virtual Vector4 extraPadding { get { return Vector4.zero; } }
    public virtual Vector2 quadScale { get { return Vector2.one; } }

    public virtual void SnapToPixels()
    {
        Transform t = ownTransform;
        Vector3 scale = t.localScale;
        int sx = Mathf.RoundToInt(scale.x);
        int sy = Mathf.RoundToInt(scale.y);
        Vector3 pos = t.localPosition;
        int column = (int)mPivotPoint % 3;
        int row = (int)mPivotPoint / 3;
        if (sx % 2 == 1 && column == 1)
            pos.x = Mathf.Floor(pos.x) + 0.5f;
        else
            pos.x = Mathf.Round(pos.x);
        if (sy % 2 == 1 && row == 1)
            pos.y = Mathf.Ceil(pos.y) - 0.5f;
        else
            pos.y = Mathf.Round(pos.y);
        pos.z = Mathf.RoundToInt(pos.z);
        t.localPosition = pos;
        t.localScale = new Vector3(sx, sy, 1f);
    }

    protected virtual void Update()
    {
        if (mOwnerPanel == null)
            AttachToPanel();
    }

    // The widget update, run by a panel that refreshes at once.
    internal void RunWidgetUpdate()
    {
        Update();
    }

    protected virtual void OnEnable()
    {
        mDirty = true;
        if (!retainMaterial)
        {
            mMaterial = null;
            mTexture = null;
        }
        mOwnerPanel = null;
    }

    protected virtual void Awake()
    {
        mGameObject = gameObject;
    }

    public virtual void Invalidate()
    {
        mDirty = true;
        if (mOwnerPanel != null && enabled && UITools.IsActive(ownGameObject) && !Application.isPlaying && material != null)
        {
            mOwnerPanel.RegisterWidget(this);
            MatchPanelLayer();
        }
    }

    public virtual Texture mainTexture
    {
        set
        {
            Material mat = material;
            if (mat == null || mat.mainTexture != value)
            {
                DetachFromPanel();
                mTexture = value;
                if (mat != null)
                {
                    mat.mainTexture = value;
                    if (enabled)
                        AttachToPanel();
                }
            }
        }
        get
        {
            Material mat = material;
            if (mat != null)
            {
                if (mat.mainTexture != null)
                {
                    mTexture = mat.mainTexture;
                }
                else if (mTexture != null)
                {
                    // The material lost its texture: give it back.
                    DetachFromPanel();
                    mMaterial.mainTexture = mTexture;
                    if (enabled)
                        AttachToPanel();
                }
            }
            return mTexture;
        }
    }

    public virtual Material material
    {
        set
        {
            if (mMaterial == value)
                return;
            if (mMaterial != null && mOwnerPanel != null)
                mOwnerPanel.UnregisterWidget(this);
            mOwnerPanel = null;
            mMaterial = value;
            mTexture = null;
            if (mMaterial != null)
                AttachToPanel();
        }
        get { return mMaterial; }
    }

    void DetachFromPanel()
    {
        if (mOwnerPanel != null)
            mOwnerPanel.UnregisterWidget(this);
        mOwnerPanel = null;
    }

    public Color color
    {
        get { return mTint; }
        set
        {
            if (mTint.r != value.r || mTint.g != value.g || mTint.b != value.b || mTint.a != value.a)
            {
                mTint = value;
                mDirty = true;
            }
        }
    }

    public float alpha
    {
        get { return mTint.a; }
        set { color = new Color(mTint.r, mTint.g, mTint.b, value); }
    }

    public float effectiveAlpha
    {
        get
        {
            if (mOwnerPanel == null)
                AttachToPanel();
            return mOwnerPanel != null ? mTint.a * mOwnerPanel.alpha : mTint.a;
        }
    }

    public bool isShown { get { return mShownByPanel && effectiveAlpha > 0.001f; } }

    public PivotPoint pivot
    {
        get { return mPivotPoint; }
        set
        {
            if (mPivotPoint == value)
                return;
            Vector3 before = UIMath.WorldCorners(this)[0];
            mPivotPoint = value;
            mDirty = true;
            Vector3 after = UIMath.WorldCorners(this)[0];
            Transform t = ownTransform;
            Vector3 pos = t.position;
            float z = t.localPosition.z;
            pos.x += before.x - after.x;
            pos.y += before.y - after.y;
            t.position = pos;
            pos = t.localPosition;
            pos.x = Mathf.Round(pos.x);
            pos.y = Mathf.Round(pos.y);
            pos.z = z;
            t.localPosition = pos;
        }
    }

    public int depth
    {
        get { return mDrawDepth; }
        set
        {
            if (mDrawDepth == value)
                return;
            mDrawDepth = value;
            if (mOwnerPanel != null)
                mOwnerPanel.FlagMaterialForRefill(material, true);
        }
    }

    public GameObject ownGameObject
    {
        get
        {
            if (mGameObject == null)
                mGameObject = gameObject;
            return mGameObject;
        }
    }

    public Transform ownTransform
    {
        get
        {
            if (mTransform == null)
                mTransform = transform;
            return mTransform;
        }
    }

    public UIWidgetPanel panel
    {
        get
        {
            if (mOwnerPanel == null)
                AttachToPanel();
            return mOwnerPanel;
        }
        set { mOwnerPanel = value; }
    }

    public void FlagChanged()
    {
        mDirty = true;
    }

    public void AttachToPanel()
    {
        if (mOwnerPanel == null && enabled && UITools.IsActive(ownGameObject) && material != null)
        {
            mOwnerPanel = UIWidgetPanel.Find(ownTransform);
            if (mOwnerPanel != null)
            {
                MatchPanelLayer();
                mOwnerPanel.RegisterWidget(this);
                mDirty = true;
            }
        }
    }

    void MatchPanelLayer()
    {
        if (mOwnerPanel == null)
            return;
        GameObject panelObject = mOwnerPanel.gameObject;
        if (panelObject.layer != ownGameObject.layer)
        {
            Debug.LogWarning(kLayerWarning, this);
            ownGameObject.layer = panelObject.layer;
        }
    }

    public void ParentChanged()
    {
        RecheckPanel();
    }

    public void RecheckPanel()
    {
        if (mOwnerPanel == null)
            return;
        UIWidgetPanel now = UIWidgetPanel.Find(ownTransform);
        if (mOwnerPanel != now)
        {
            mOwnerPanel.UnregisterWidget(this);
            if (!retainMaterial || Application.isPlaying)
                material = null;
            mOwnerPanel = null;
            AttachToPanel();
        }
    }

    // Top-left corner of the padded rectangle from the pivot, in rectangle units.
    public static Vector2 PivotShift(UIWidget w)
    {
        Vector4 p = w.extraPadding;
        int column = (int)w.mPivotPoint % 3;
        int row = (int)w.mPivotPoint / 3;
        Vector2 o = Vector2.zero;
        if (column == 0)
            o.x = p.x;
        else if (column == 1)
            o.x = (p.x - p.z - 1f) * 0.5f;
        else
            o.x = -1f - p.z;
        if (row == 0)
            o.y = -p.y;
        else if (row == 1)
            o.y = (p.w - p.y + 1f) * 0.5f;
        else
            o.y = 1f + p.w;
        return o;
    }

    // The padded rectangle in local space: (x0, y0) top-left, (x1, y1) bottom-right.
    internal void PaddedRect(out float x0, out float y0, out float x1, out float y1)
    {
        Vector2 s = quadScale;
        Vector2 o = PivotShift(this);
        Vector4 p = extraPadding;
        x0 = o.x * s.x - p.x;
        y0 = o.y * s.y + p.y;
        x1 = x0 + s.x + p.x + p.z;
        y1 = y0 - s.y - p.y - p.w;
    }

    // The widgets below the root under a screen point, highest depth first; none without an
    // event camera for the root's layer.
    public static UIList<UIWidget> WidgetsAt(GameObject root, Vector2 point)
    {
        var found = new UIList<UIWidget>();
        UICamera eventCamera = root != null ? UICamera.EventCameraForLayer(root.layer) : null;
        if (eventCamera == null)
            return found;
        Camera cam = eventCamera.attachedCamera;
        UIWidget[] widgets = root.GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < widgets.Length; ++i)
            if (UIMath.RectangleDistance(UIMath.WorldCorners(widgets[i]), point, cam) == 0f)
                found.Add(widgets[i]);
        found.Sort(delegate(UIWidget a, UIWidget b) { return CompareDepth(b, a); });
        return found;
    }

    public static int CompareDepth(UIWidget a, UIWidget b)
    {
        if (a.mDrawDepth > b.mDrawDepth)
            return 1;
        if (a.mDrawDepth < b.mDrawDepth)
            return -1;
        return 0;
    }

    public bool Rebuild(UIWidgetPanel owner, bool forceVisible)
    {
        if (material == null || owner == null)
            return false;
        mOwnerPanel = owner;

        float a = effectiveAlpha;
        bool alphaVisible = a > 0.001f;
        bool shown = forceVisible || mShownByPanel;
        bool matrixReady = false;
        Transform t = ownTransform;

        if (t.hasChanged)
        {
            t.hasChanged = false;
            if (!owner.fixedWidgetTransforms)
            {
                float x0, y0, x1, y1;
                PaddedRect(out x0, out y0, out x1, out y1);
                mWidgetToPanel = owner.worldToLocal * t.localToWorldMatrix;
                matrixReady = true;
                Vector3 c0 = mWidgetToPanel.MultiplyPointAffine(new Vector3(x0, y0, 0f));
                Vector3 c1 = mWidgetToPanel.MultiplyPointAffine(new Vector3(x1, y1, 0f));
                if ((mLastCorner0 - c0).sqrMagnitude > 0.000001f || (mLastCorner1 - c1).sqrMagnitude > 0.000001f)
                {
                    mDirty = true;
                    mLastCorner0 = c0;
                    mLastCorner1 = c1;
                }
            }
            if (alphaVisible || mPrevForce != forceVisible)
            {
                mPrevForce = forceVisible;
                shown = forceVisible ? true : owner.IsVisible(this);
            }
        }
        else if (alphaVisible && mPrevForce != forceVisible)
        {
            mPrevForce = forceVisible;
            shown = owner.IsVisible(this);
        }

        if (shown != mShownByPanel)
        {
            mShownByPanel = shown;
            mDirty = true;
        }
        if (mShownByPanel && a != mPrevAlpha)
            mDirty = true;
        mPrevAlpha = a;

        if (!mDirty)
            return false;
        mDirty = false;

        if (isShown)
        {
            mGeometry.Reset();
            FillQuads(mGeometry.localVerts, mGeometry.texCoords, mGeometry.vertColors);
            if (mGeometry.isFilled)
            {
                Vector2 s = quadScale;
                Vector2 o = PivotShift(this);
                if (!matrixReady)
                    mWidgetToPanel = owner.worldToLocal * t.localToWorldMatrix;
                mGeometry.ShiftBy(new Vector3(o.x * s.x, o.y * s.y, 0f));
                mGeometry.TransformToPanel(mWidgetToPanel);
            }
            return true;
        }
        if (mGeometry.isFilled)
        {
            mGeometry.Reset();
            return true;
        }
        return false;
    }

    public void AppendTo(UIList<Vector3> verts, UIList<Vector2> uvs, UIList<Color32> colors, UIList<Vector3> normals, UIList<Vector4> tangents)
    {
        mGeometry.WriteInto(verts, uvs, colors, normals, tangents);
    }

    void Start()
    {
        OnStarted();
        AttachToPanel();
    }

    void OnDisable()
    {
        if (!retainMaterial)
            material = null;
        else if (mOwnerPanel != null)
            mOwnerPanel.UnregisterWidget(this);
        mOwnerPanel = null;
    }

    protected virtual void OnDestroy()
    {
        if (mOwnerPanel != null)
            mOwnerPanel.UnregisterWidget(this);
        mOwnerPanel = null;
    }
}
