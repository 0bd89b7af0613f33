using System;
using KestoEngine;

// Collects the widgets below it and draws them as one UIDrawBatch per material: once a frame,
// after every behaviour updated, it asks its widgets for their geometry, re-sorts them by depth
// when asked, refills the batches of the materials that changed and pushes its clipping and its
// transform to every batch.
public class UIWidgetPanel : MonoBehaviour
{
    public enum BatchVisibility
    {
        Hidden = 0,
        HiddenInHierarchy = 1,
        Shown = 2,
    }

    public const string DrawBatchNamePrefix = "_UIDrawBatch [";
    public const string DrawBatchNameSuffix = "]";

    static float[] mCornerValues;

    static UIWidgetPanel()
    {
        mCornerValues = new float[4];
    }

    // Raised once in an update in which at least one material changed, before the refill.
    public Action onChange;

    UIList<UIWidget> mWidgets = new UIList<UIWidget>();
    UIList<Material> mChangedMaterials = new UIList<Material>();
    UIList<UIDrawBatch> mDrawBatches = new UIList<UIDrawBatch>();
    UIList<Vector3> mVerts = new UIList<Vector3>();
    UIList<Vector3> mNorms = new UIList<Vector3>();
    UIList<Vector4> mTans = new UIList<Vector4>();
    UIList<Vector2> mUvs = new UIList<Vector2>();
    UIList<Color32> mCols = new UIList<Color32>();
    GameObject mGameObject;
    Transform mTransform;
    Camera mCamera;
    UIWidgetPanel[] mChildPanels;

    public bool emitNormals = false;
    public bool depthPrepass = false;
    // Widgets do not follow their transforms: their panel-space matrix is kept.
    public bool fixedWidgetTransforms = false;
    public bool cullAlways = false;

    Matrix4x4 mWorldToLocal = Matrix4x4.identity;
    [SerializeField] float mAlpha = 1f;
    [SerializeField] BatchVisibility mBatchVisibility = BatchVisibility.HiddenInHierarchy;
    [SerializeField] UIClipMode mClipping = UIClipMode.None;
    [SerializeField] Vector4 mClipArea = Vector4.zero;
    [SerializeField] Vector2 mClipFeather = new Vector2(40f, 40f);
    int mLayer = -1;
    float mCullTime = 0f;
    float mUpdateTime = 0f;
    float mMatrixTime = 0f;
    Vector2 mClipMin = Vector2.zero;
    Vector2 mClipMax = Vector2.zero;
    bool mResort = false;

    // The platform the half-pixel shift reads; tests set it, the player never does.
    internal static int platformOverride = -1;

    internal static int platform
    {
        get { return platformOverride >= 0 ? platformOverride : Application.platform; }
    }

    GameObject ownGameObject
    {
        get
        {
            if (mGameObject == null)
                mGameObject = gameObject;
            return mGameObject;
        }
    }

    Transform ownTransform
    {
        get
        {
            if (mTransform == null)
                mTransform = transform;
            return mTransform;
        }
    }

    public Transform panelTransform { get { return ownTransform; } }

    public float alpha
    {
        get { return mAlpha; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (clamped == mAlpha)
                return;
            mAlpha = clamped;
            for (int i = 0; i < mDrawBatches.size; ++i)
            {
                UIDrawBatch batch = mDrawBatches.buffer[i];
                if (batch != null)
                    FlagMaterialForRefill(batch.material, false);
            }
            for (int i = 0; i < mWidgets.size; ++i)
                if (mWidgets.buffer[i] != null)
                    mWidgets.buffer[i].FlagChanged();
        }
    }

    public void SetAlphaOnSubPanels(float value, bool rebuildList)
    {
        if (rebuildList || mChildPanels == null || mChildPanels.Length == 0)
            mChildPanels = GetComponentsInChildren<UIWidgetPanel>(true);
        for (int i = 0; i < mChildPanels.Length; ++i)
            if (mChildPanels[i] != null)
                mChildPanels[i].alpha = value;
    }

    public BatchVisibility batchVisibility
    {
        get { return mBatchVisibility; }
        set
        {
            mBatchVisibility = value;
            UIList<UIDrawBatch> batches = drawBatches;
            for (int i = 0; i < batches.size; ++i)
            {
                GameObject go = batches.buffer[i].gameObject;
                UITools.SetSelfActive(go, false);
                go.hideFlags = value == BatchVisibility.Shown ? (HideFlags)12 : (HideFlags)13;
                UITools.SetSelfActive(go, true);
            }
        }
    }

    public UIClipMode clipping
    {
        get { return mClipping; }
        set
        {
            if (mClipping == value)
                return;
            mClipping = value;
            mMatrixTime = 0f;
            UpdateDrawBatches();
        }
    }

    public Vector4 clipArea
    {
        get { return mClipArea; }
        set
        {
            if (mClipArea == value)
                return;
            // The first change ends the visible window at once; later ones open 0.15 s of it.
            mCullTime = mCullTime == 0f ? 0.001f : Time.realtimeSinceStartup + 0.15f;
            mClipArea = value;
            mMatrixTime = 0f;
            UpdateDrawBatches();
        }
    }

    public Vector2 clipFeather
    {
        get { return mClipFeather; }
        set
        {
            if (mClipFeather != value)
            {
                mClipFeather = value;
                UpdateDrawBatches();
            }
        }
    }

    public UIList<UIWidget> widgets { get { return mWidgets; } }

    public UIList<UIDrawBatch> drawBatches
    {
        get
        {
            for (int i = mDrawBatches.size - 1; i >= 0; --i)
                if (mDrawBatches.buffer[i] == null)
                    mDrawBatches.RemoveAt(i);
            return mDrawBatches;
        }
    }

    // The materials waiting for a refill, for tests.
    internal UIList<Material> changedMaterials { get { return mChangedMaterials; } }

    // The world-to-local matrix of the current update (the transform's own before the first).
    public Matrix4x4 worldToLocal
    {
        get
        {
            RefreshPanelMatrix();
            return mWorldToLocal;
        }
    }

    public void FlagMaterialForRefill(Material material, bool sort)
    {
        if (material == null)
            return;
        if (sort)
            mResort = true;
        if (!mChangedMaterials.Contains(material))
            mChangedMaterials.Add(material);
    }

    // Whether a depth re-sort was asked for since the last call.
    internal bool TakeResortRequest()
    {
        bool requested = mResort;
        mResort = false;
        return requested;
    }

    public void RegisterWidget(UIWidget widget)
    {
        if (widget == null || mWidgets.Contains(widget))
            return;
        mWidgets.Add(widget);
        Material material = widget.material;
        if (material != null && !mChangedMaterials.Contains(material))
            mChangedMaterials.Add(material);
        mResort = true;
    }

    public void UnregisterWidget(UIWidget widget)
    {
        if (widget == null)
            return;
        if (mWidgets.Remove(widget) && widget.material != null)
            mChangedMaterials.Add(widget.material);
    }

    public UIDrawBatch GetDrawBatch(Material material, bool createIfMissing)
    {
        UIList<UIDrawBatch> batches = drawBatches;
        for (int i = 0; i < batches.size; ++i)
            if (batches.buffer[i].material == material)
                return batches.buffer[i];
        if (!createIfMissing || material == null)
            return null;
        var go = new GameObject(DrawBatchNamePrefix + material.name + DrawBatchNameSuffix);
        DontDestroyOnLoad(go);
        go.layer = ownGameObject.layer;
        go.hideFlags = mBatchVisibility == BatchVisibility.Shown ? (HideFlags)12 : (HideFlags)13;
        UIDrawBatch batch = go.AddComponent<UIDrawBatch>();
        batch.material = material;
        mDrawBatches.Add(batch);
        return batch;
    }

    void RefreshPanelMatrix()
    {
        if (mUpdateTime != 0f && mUpdateTime == mMatrixTime)
            return;
        mMatrixTime = mUpdateTime;
        mWorldToLocal = ownTransform.worldToLocalMatrix;
        if (mClipping != UIClipMode.None)
        {
            Vector2 size = new Vector2(mClipArea.z, mClipArea.w);
            if (size.x == 0f)
                size.x = mCamera == null ? Screen.width : mCamera.pixelWidth;
            if (size.y == 0f)
                size.y = mCamera == null ? Screen.height : mCamera.pixelHeight;
            size *= 0.5f;
            mClipMin = new Vector2(mClipArea.x - size.x, mClipArea.y - size.y);
            mClipMax = new Vector2(mClipArea.x + size.x, mClipArea.y + size.y);
        }
    }

    public bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        RefreshPanelMatrix();
        a = mWorldToLocal.MultiplyPointAffine(a);
        b = mWorldToLocal.MultiplyPointAffine(b);
        c = mWorldToLocal.MultiplyPointAffine(c);
        d = mWorldToLocal.MultiplyPointAffine(d);
        mCornerValues[0] = a.x; mCornerValues[1] = b.x; mCornerValues[2] = c.x; mCornerValues[3] = d.x;
        float minX = Mathf.Min(mCornerValues);
        float maxX = Mathf.Max(mCornerValues);
        mCornerValues[0] = a.y; mCornerValues[1] = b.y; mCornerValues[2] = c.y; mCornerValues[3] = d.y;
        float minY = Mathf.Min(mCornerValues);
        float maxY = Mathf.Max(mCornerValues);
        return maxX >= mClipMin.x && maxY >= mClipMin.y && minX <= mClipMax.x && minY <= mClipMax.y;
    }

    public bool IsVisible(Vector3 worldPoint)
    {
        if (mAlpha < 0.001f)
            return false;
        if (mClipping == UIClipMode.None)
            return true;
        RefreshPanelMatrix();
        Vector3 p = mWorldToLocal.MultiplyPointAffine(worldPoint);
        return p.x >= mClipMin.x && p.y >= mClipMin.y && p.x <= mClipMax.x && p.y <= mClipMax.y;
    }

    public bool IsVisible(UIWidget w)
    {
        if (mAlpha < 0.001f || !w.enabled || !w.ownGameObject.activeInHierarchy || w.color.a < 0.001f)
            return false;
        if (mClipping == UIClipMode.None)
            return true;
        Vector2 size = w.quadScale;
        Vector2 shift = UIWidget.PivotShift(w);
        Vector2 o = new Vector2(shift.x * size.x, shift.y * size.y);
        Vector2 p = new Vector2(o.x + size.x, o.y - size.y);
        Transform t = w.ownTransform;
        return IsVisible(t.TransformPoint(new Vector3(p.x, p.y, 0f)), t.TransformPoint(new Vector3(p.x, o.y, 0f)),
            t.TransformPoint(new Vector3(o.x, p.y, 0f)), t.TransformPoint(new Vector3(o.x, o.y, 0f)));
    }

    public void UpdateDrawBatches()
    {
        Vector4 range = Vector4.zero;
        if (mClipping != UIClipMode.None)
            range = new Vector4(mClipArea.x, mClipArea.y, mClipArea.z * 0.5f, mClipArea.w * 0.5f);
        if (range.z == 0f)
            range.z = Screen.width * 0.5f;
        if (range.w == 0f)
            range.w = Screen.height * 0.5f;
        int p = platform;
        if (p == 2 || p == 5 || p == 7)
        {
            range.x -= 0.5f;
            range.y += 0.5f;
        }
        Transform t = ownTransform;
        for (int i = 0; i < mDrawBatches.size; ++i)
        {
            UIDrawBatch batch = mDrawBatches.buffer[i];
            if (batch == null)
                continue;
            batch.clipMode = mClipping;
            batch.clipRect = range;
            batch.clipEdge = mClipFeather;
            batch.depthPrepass = depthPrepass && mClipping == UIClipMode.None;
            Transform bt = batch.ownTransform;
            bt.position = t.position;
            bt.rotation = t.rotation;
            bt.localScale = t.lossyScale;
        }
    }

    void Fill(Material material)
    {
        for (int i = 0; i < mWidgets.size;)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w == null)
            {
                mWidgets.RemoveAt(i);
                continue;
            }
            if (w.material != material || !w.isShown)
            {
                ++i;
                continue;
            }
            if (w.panel == this)
            {
                if (emitNormals)
                    w.AppendTo(mVerts, mUvs, mCols, mNorms, mTans);
                else
                    w.AppendTo(mVerts, mUvs, mCols, null, null);
                ++i;
            }
            else
            {
                mWidgets.RemoveAt(i);
            }
        }

        if (mVerts.size == 0)
        {
            UIDrawBatch gone = GetDrawBatch(material, false);
            if (gone != null)
            {
                mDrawBatches.Remove(gone);
                UITools.SafeDestroy(gone.gameObject);
            }
        }
        else
        {
            UIDrawBatch batch = GetDrawBatch(material, true);
            batch.depthPrepass = depthPrepass && mClipping == UIClipMode.None;
            if (emitNormals)
                batch.Upload(mVerts, mNorms, mTans, mUvs, mCols);
            else
                batch.Upload(mVerts, null, null, mUvs, mCols);
        }
        mVerts.Clear();
        mNorms.Clear();
        mTans.Clear();
        mUvs.Clear();
        mCols.Clear();
    }

    // The offset that brings the rectangle (min, max) inside the clip area; a soft edge counts
    // as outside.
    public Vector3 ComputeClipOffset(Vector2 min, Vector2 max)
    {
        Vector2 half = new Vector2(mClipArea.z * 0.5f, mClipArea.w * 0.5f);
        Vector2 areaMin = new Vector2(mClipArea.x - half.x, mClipArea.y - half.y);
        Vector2 areaMax = new Vector2(mClipArea.x + half.x, mClipArea.y + half.y);
        if (mClipping == UIClipMode.Soft)
        {
            areaMin += mClipFeather;
            areaMax -= mClipFeather;
        }
        Vector2 offset = UIMath.KeepRectInside(min, max, areaMin, areaMax);
        return new Vector3(offset.x, offset.y, 0f);
    }

    // Moves the target by the offset that brings its bounds (in the panel's space) inside the
    // clip area: at once, or through a spring on real time; false when it is inside already.
    public bool PullTargetIntoClip(Transform target, ref Bounds bounds, bool immediate)
    {
        if (target == null)
            return false;
        Vector3 offset = ComputeClipOffset(bounds.min, bounds.max);
        if (!(offset.magnitude > 0f))
            return false;
        if (immediate)
        {
            target.localPosition += offset;
            bounds.center += offset;
            SpringPosition spring = target.GetComponent<SpringPosition>();
            if (spring != null)
                spring.enabled = false;
            return true;
        }
        SpringPosition started = SpringPosition.StartOn(target.gameObject, target.localPosition + offset, 13f);
        started.useRealTime = true;
        started.inWorldSpace = false;
        return true;
    }

    public bool PullTargetIntoClip(Transform target, bool immediate)
    {
        if (target == null)
            return false;
        Bounds bounds = UIMath.WidgetBoundsIn(ownTransform, target);
        return PullTargetIntoClip(target, ref bounds, immediate);
    }

    // Gets every widget below, lets each find its panel, then runs the late update at once.
    public void Refresh()
    {
        UIWidget[] found = GetComponentsInChildren<UIWidget>();
        for (int i = 0; i < found.Length; ++i)
            found[i].RunWidgetUpdate();
        LateUpdate();
    }

    // The camera that renders the panel's layer: its event camera's, else the first scene camera.
    void FindCameraForLayer(int layer)
    {
        mLayer = layer;
        UICamera eventCamera = UICamera.EventCameraForLayer(layer);
        mCamera = eventCamera != null ? eventCamera.attachedCamera : UITools.CameraForLayer(layer);
    }

    void Awake()
    {
        mGameObject = gameObject;
        mTransform = transform;
    }

    void Start()
    {
        FindCameraForLayer(ownGameObject.layer);
    }

    void OnEnable()
    {
        for (int i = 0; i < mWidgets.size;)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w == null)
            {
                mWidgets.RemoveAt(i);
                continue;
            }
            FlagMaterialForRefill(w.material, true);
            ++i;
        }
    }

    void OnDisable()
    {
        for (int i = mDrawBatches.size - 1; i >= 0; --i)
        {
            UIDrawBatch batch = mDrawBatches.buffer[i];
            if (batch != null)
                UITools.SafeDestroy(batch.gameObject);
        }
        mDrawBatches.Clear();
        mChangedMaterials.Clear();
    }

    void LateUpdate()
    {
        mUpdateTime = Time.realtimeSinceStartup;
        RefreshPanelMatrix();

        int layer = ownGameObject.layer;
        if (mLayer != layer)
        {
            FindCameraForLayer(layer);
            ApplyLayerToChildren(ownTransform, layer);
            for (int i = 0; i < mDrawBatches.size; ++i)
                if (mDrawBatches.buffer[i] != null)
                    mDrawBatches.buffer[i].gameObject.layer = layer;
        }

        bool forceVisible = cullAlways ? false : (mClipping == UIClipMode.None ? true : mUpdateTime < mCullTime);

        for (int i = 0; i < mWidgets.size; ++i)
        {
            UIWidget w = mWidgets.buffer[i];
            if (w != null && w.Rebuild(this, forceVisible))
            {
                Material m = w.material;
                if (m != null && !mChangedMaterials.Contains(m))
                    mChangedMaterials.Add(m);
            }
        }

        if (mChangedMaterials.size != 0 && onChange != null)
            onChange();

        if (mResort)
        {
            mResort = false;
            mWidgets.Sort(UIWidget.CompareDepth);
        }

        for (int i = 0; i < mChangedMaterials.size; ++i)
            Fill(mChangedMaterials.buffer[i]);

        UpdateDrawBatches();
        mChangedMaterials.Clear();
    }

    // Widgets below a panel go to its layer; a panel below stops the walk.
    public static void ApplyLayerToChildren(Transform t, int layer)
    {
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (child.GetComponent<UIWidgetPanel>() != null)
                continue;
            if (child.GetComponent<UIWidget>() != null)
                child.gameObject.layer = layer;
            ApplyLayerToChildren(child, layer);
        }
    }

    // May answer null: a transform without a panel above it and without parents gets none.
    public static UIWidgetPanel Find(Transform t, bool createIfMissing)
    {
        Transform start = t;
        Transform top = t;
        while (t != null)
        {
            UIWidgetPanel found = t.GetComponent<UIWidgetPanel>();
            if (found != null)
                return found;
            top = t;
            t = t.parent;
        }
        if (createIfMissing && top != null && top != start)
        {
            UIWidgetPanel made = top.gameObject.AddComponent<UIWidgetPanel>();
            ApplyLayerToChildren(made.ownTransform, made.ownGameObject.layer);
            return made;
        }
        return null;
    }

    public static UIWidgetPanel Find(Transform t)
    {
        return Find(t, true);
    }
}
