using KestoEngine;

// A track sprite and a thumb sprite laid out from a scroll position and a thumb share, both in
// 0..1; pressing or dragging the track or the thumb moves it, and every change is reported.
public class UIScrollBar : MonoBehaviour
{
    public enum Direction
    {
        Horizontal = 0,
        Vertical = 1,
    }

    public delegate void ScrollBarChanged(UIScrollBar bar);
    public delegate void DragEnded();

    [SerializeField] UISpriteWidget mTrackSprite;
    [SerializeField] UISpriteWidget mThumbSprite;
    Transform mOwnTransform;
    Camera mEventCamera;
    public ScrollBarChanged onValueChanged;
    public DragEnded onDragEnded;
    [SerializeField] Direction mDirection = Direction.Horizontal;
    [SerializeField] bool mInverted = false;
    [SerializeField] float currentValue = 0f;
    [SerializeField] float mThumbSize = 1f;
    bool needsUpdate = false;
    Vector2 pressOffset = Vector2.zero;

    public Transform ownTransform
    {
        get
        {
            if (mOwnTransform == null)
                mOwnTransform = transform;
            return mOwnTransform;
        }
    }

    public Camera eventCamera
    {
        get
        {
            if (mEventCamera == null)
                mEventCamera = UITools.CameraForLayer(gameObject.layer);
            return mEventCamera;
        }
    }

    internal bool layoutPending { get { return needsUpdate; } }

    public UISpriteWidget trackSprite
    {
        get { return mTrackSprite; }
        set
        {
            if (mTrackSprite != value)
            {
                mTrackSprite = value;
                needsUpdate = true;
            }
        }
    }

    public UISpriteWidget thumbSprite
    {
        get { return mThumbSprite; }
        set
        {
            if (mThumbSprite != value)
            {
                mThumbSprite = value;
                needsUpdate = true;
            }
        }
    }

    // A lying track turns to stand (or back) at once with the direction.
    public Direction direction
    {
        get { return mDirection; }
        set
        {
            if (mDirection != value)
            {
                mDirection = value;
                needsUpdate = true;
            }
            if (mTrackSprite == null)
                return;
            Transform t = mTrackSprite.ownTransform;
            Vector3 s = t.localScale;
            if ((mDirection == Direction.Vertical && s.x > s.y) || (mDirection == Direction.Horizontal && s.x < s.y))
            {
                float x = s.x;
                s.x = s.y;
                s.y = x;
                t.localScale = s;
                RelayoutNow();
                if (mTrackSprite.GetComponent<Collider>() != null)
                    UITools.FitBoxCollider(mTrackSprite.gameObject);
                if (mThumbSprite != null && mThumbSprite.GetComponent<Collider>() != null)
                    UITools.FitBoxCollider(mThumbSprite.gameObject);
            }
        }
    }

    public bool inverted
    {
        get { return mInverted; }
        set
        {
            if (mInverted != value)
            {
                mInverted = value;
                needsUpdate = true;
            }
        }
    }

    public float value
    {
        get { return currentValue; }
        set
        {
            float v = Mathf.Clamp01(value);
            if (currentValue == v)
                return;
            currentValue = v;
            needsUpdate = true;
            if (onValueChanged != null)
                onValueChanged(this);
        }
    }

    public float thumbSize
    {
        get { return mThumbSize; }
        set
        {
            float v = Mathf.Clamp01(value);
            if (mThumbSize == v)
                return;
            mThumbSize = v;
            needsUpdate = true;
            if (onValueChanged != null)
                onValueChanged(this);
        }
    }

    // The sprites show exactly while their alpha is above 0.001.
    public float alpha
    {
        get
        {
            if (mThumbSprite != null)
                return mThumbSprite.color.a;
            if (mTrackSprite != null)
                return mTrackSprite.color.a;
            return 0f;
        }
        set
        {
            if (mThumbSprite != null)
            {
                mThumbSprite.alpha = value;
                UITools.SetSelfActive(mThumbSprite.gameObject, mThumbSprite.color.a > 0.001f);
            }
            if (mTrackSprite != null)
            {
                mTrackSprite.alpha = value;
                UITools.SetSelfActive(mTrackSprite.gameObject, mTrackSprite.color.a > 0.001f);
            }
        }
    }

    void Start()
    {
        if (mTrackSprite != null && mTrackSprite.GetComponent<Collider>() != null)
        {
            UIEventCallbacks callbacks = UIEventCallbacks.For(mTrackSprite.gameObject);
            callbacks.onPressChanged += OnTrackPressed;
            callbacks.onDragged += OnTrackDragged;
        }
        if (mThumbSprite != null && mThumbSprite.GetComponent<Collider>() != null)
        {
            UIEventCallbacks callbacks = UIEventCallbacks.For(mThumbSprite.gameObject);
            callbacks.onPressChanged += OnThumbPressed;
            callbacks.onDragged += OnThumbDragged;
        }
        RelayoutNow();
    }

    void Update()
    {
        if (needsUpdate)
            RelayoutNow();
    }

    public void RelayoutNow()
    {
        needsUpdate = false;
        if (mTrackSprite == null || mThumbSprite == null)
            return;
        mThumbSize = Mathf.Clamp01(mThumbSize);
        currentValue = Mathf.Clamp01(currentValue);
        Vector4 bb = mTrackSprite.edgeInsets;
        Vector4 fb = mThumbSprite.edgeInsets;
        Transform track = mTrackSprite.ownTransform;
        Transform thumb = mThumbSprite.ownTransform;
        Vector3 ts = track.localScale;
        Vector2 usable = new Vector2(Mathf.Max(0f, ts.x - bb.x - bb.z), Mathf.Max(0f, ts.y - bb.y - bb.w));
        float v = mInverted ? 1f - currentValue : currentValue;
        Vector2 t;
        if (mDirection == Direction.Horizontal)
        {
            t = new Vector2(usable.x * mThumbSize, usable.y);
            mThumbSprite.pivot = UIWidget.PivotPoint.Left;
            mTrackSprite.pivot = UIWidget.PivotPoint.Left;
            track.localPosition = Vector3.zero;
            thumb.localPosition = new Vector3(bb.x - fb.x + (usable.x - t.x) * v, 0f, 0f);
        }
        else
        {
            t = new Vector2(usable.x, usable.y * mThumbSize);
            mThumbSprite.pivot = UIWidget.PivotPoint.Top;
            mTrackSprite.pivot = UIWidget.PivotPoint.Top;
            track.localPosition = Vector3.zero;
            thumb.localPosition = new Vector3(0f, -bb.y + fb.y - (usable.y - t.y) * v, 0f);
        }
        thumb.localScale = new Vector3(t.x + fb.x + fb.z, t.y + fb.y + fb.w, 1f);
        // At the two ends the thumb stays exactly on the track's edge.
        if (v > 0.001f && v < 0.999f)
            mThumbSprite.SnapToPixels();
    }

    public void ScrollToLocal(Vector2 p)
    {
        if (mTrackSprite == null || mThumbSprite == null)
            return;
        Bounds tb = UIMath.InnerBoundsIn(ownTransform, mTrackSprite);
        Bounds hb = UIMath.InnerBoundsIn(ownTransform, mThumbSprite);
        float v;
        if (mDirection == Direction.Horizontal)
        {
            float range = tb.size.x - hb.size.x;
            float start = tb.center.x - range * 0.5f;
            v = range > 0f ? (p.x - start) / range : 0f;
        }
        else
        {
            float range = tb.size.y - hb.size.y;
            float start = tb.center.y - range * 0.5f;
            v = range > 0f ? 1f - (p.y - start) / range : 0f;
        }
        value = mInverted ? 1f - v : v;
    }

    public void ScrollToScreen(Vector2 q)
    {
        Camera cam = eventCamera;
        if (cam == null)
            return;
        Transform t = ownTransform;
        Plane plane = new Plane(t.rotation * new Vector3(0f, 0f, -1f), t.position);
        Ray ray = cam.ScreenPointToRay(new Vector3(q.x, q.y, 0f));
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 local = t.InverseTransformPoint(ray.GetPoint(distance));
        ScrollToLocal(new Vector2(local.x, local.y));
    }

    void TakeEventCamera()
    {
        if (UICamera.activeCamera != null)
            mEventCamera = UICamera.activeCamera;
    }

    void OnTrackPressed(GameObject go, bool isPressed)
    {
        TakeEventCamera();
        ScrollToScreen(UICamera.lastPointerPosition);
        if (!isPressed && onDragEnded != null)
            onDragEnded();
    }

    void OnTrackDragged(GameObject go, Vector2 delta)
    {
        TakeEventCamera();
        ScrollToScreen(UICamera.lastPointerPosition);
    }

    void OnThumbPressed(GameObject go, bool isPressed)
    {
        TakeEventCamera();
        if (isPressed)
        {
            Camera cam = eventCamera;
            if (cam != null)
            {
                Bounds b = UIMath.WorldWidgetBounds(mThumbSprite.ownTransform);
                Vector3 screen = cam.WorldToScreenPoint(b.center);
                pressOffset = new Vector2(screen.x, screen.y);
            }
        }
        else if (onDragEnded != null)
        {
            onDragEnded();
        }
    }

    void OnThumbDragged(GameObject go, Vector2 delta)
    {
        TakeEventCamera();
        if (UICamera.activePointer != null)
            ScrollToScreen(pressOffset + UICamera.activePointer.accumulatedDelta);
    }

    internal void RunStart() { Start(); }
    internal void RunUpdate() { Update(); }
}
