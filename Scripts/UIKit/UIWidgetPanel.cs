using KestoEngine;

// The panel that owns the widgets below it: the members a widget calls (finding its panel,
// registering, queueing its material, the panel alpha, the world-to-local matrix and the
// visibility test). The per-frame rebuild and the draw batches come with the rest of the panel.
public class UIWidgetPanel : MonoBehaviour
{
    static float[] mCornerValues = new float[4];

    UIList<UIWidget> mWidgets = new UIList<UIWidget>();
    UIList<Material> mChangedMaterials = new UIList<Material>();
    Transform mTransform;
    bool mResort = false;
    float mAlpha = 1f;
    Vector4 mClipArea = Vector4.zero;
    Vector2 mClipMin;
    Vector2 mClipMax;

    // Widgets do not follow their transforms: their panel-space matrix is kept.
    public bool fixedWidgetTransforms = false;

    public UIClipMode clipping = UIClipMode.None;

    Transform ownTransform
    {
        get
        {
            if (mTransform == null)
                mTransform = transform;
            return mTransform;
        }
    }

    public float alpha
    {
        get { return mAlpha; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (clamped == mAlpha)
                return;
            mAlpha = clamped;
            for (int i = 0; i < mWidgets.size; ++i)
                if (mWidgets.buffer[i] != null)
                    mWidgets.buffer[i].FlagChanged();
        }
    }

    public Matrix4x4 worldToLocal { get { return ownTransform.worldToLocalMatrix; } }

    public void FlagMaterialForRefill(Material material, bool sort)
    {
        if (material == null)
            return;
        if (sort)
            mResort = true;
        if (!mChangedMaterials.Contains(material))
            mChangedMaterials.Add(material);
    }

    // Whether a depth re-sort was asked for since the last call; the panel's update takes it.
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

    public bool IsVisible(UIWidget w)
    {
        if (mAlpha < 0.001f || !w.enabled || !w.ownGameObject.activeInHierarchy || w.color.a < 0.001f)
            return false;
        if (clipping == UIClipMode.None)
            return true;
        Vector2 size = w.quadScale;
        Vector2 shift = UIWidget.PivotShift(w);
        Vector2 o = new Vector2(shift.x * size.x, shift.y * size.y);
        Vector2 p = new Vector2(o.x + size.x, o.y - size.y);
        Transform t = w.ownTransform;
        return IsVisible(t.TransformPoint(new Vector3(p.x, p.y, 0f)), t.TransformPoint(new Vector3(p.x, o.y, 0f)),
            t.TransformPoint(new Vector3(o.x, p.y, 0f)), t.TransformPoint(new Vector3(o.x, o.y, 0f)));
    }

    bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        Matrix4x4 m = worldToLocal;
        RefreshClipRect();
        a = m.MultiplyPointAffine(a);
        b = m.MultiplyPointAffine(b);
        c = m.MultiplyPointAffine(c);
        d = m.MultiplyPointAffine(d);
        mCornerValues[0] = a.x; mCornerValues[1] = b.x; mCornerValues[2] = c.x; mCornerValues[3] = d.x;
        float minX = Mathf.Min(mCornerValues);
        float maxX = Mathf.Max(mCornerValues);
        mCornerValues[0] = a.y; mCornerValues[1] = b.y; mCornerValues[2] = c.y; mCornerValues[3] = d.y;
        float minY = Mathf.Min(mCornerValues);
        float maxY = Mathf.Max(mCornerValues);
        return maxX >= mClipMin.x && maxY >= mClipMin.y && minX <= mClipMax.x && minY <= mClipMax.y;
    }

    // The clip rectangle in panel space; a zero width or height is the screen's.
    void RefreshClipRect()
    {
        Vector2 size = new Vector2(mClipArea.z, mClipArea.w);
        if (size.x == 0f)
            size.x = Screen.width;
        if (size.y == 0f)
            size.y = Screen.height;
        size *= 0.5f;
        mClipMin = new Vector2(mClipArea.x - size.x, mClipArea.y - size.y);
        mClipMax = new Vector2(mClipArea.x + size.x, mClipArea.y + size.y);
    }

    // Widgets below a panel go to its layer; a panel below stops the walk.
    static void ApplyLayerToChildren(Transform t, int layer)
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
            ApplyLayerToChildren(made.ownTransform, made.gameObject.layer);
            return made;
        }
        return null;
    }

    public static UIWidgetPanel Find(Transform t)
    {
        return Find(t, true);
    }
}
