using KestoEngine;

// Keeps the object at one of nine points (corners, side middles, centre) of a panel's clip area,
// a widget's rectangle or a camera's pixel rectangle; once a frame, or once and then gone. It
// leaves the object alone while an animation on it plays.
public class UIScreenAnchor : MonoBehaviour
{
    public enum AnchorSide
    {
        LowerLeft = 0,
        MiddleLeft = 1,
        UpperLeft = 2,
        UpperCenter = 3,
        UpperRight = 4,
        MiddleRight = 5,
        LowerRight = 6,
        LowerCenter = 7,
        Middle = 8,
    }

    public Camera referenceCamera;
    public UIWidget referenceWidget;
    public UIWidgetPanel referencePanel;
    Transform mTransform;
    Animation mAnimation;
    UIScreenRoot mRoot;
    bool mNeedsHalfPixel = false;
    public AnchorSide anchorSide = AnchorSide.Middle;
    public bool halfPixelCorrection = true;
    public bool runOnce = false;
    public Vector2 relativeShift = Vector2.zero;
    Rect mRect = new Rect();

    public bool needsHalfPixel { get { return mNeedsHalfPixel; } }

    // The reference rectangle of the last update.
    public Rect referenceRect { get { return mRect; } }

    void Awake()
    {
        mTransform = transform;
        mAnimation = animation;
    }

    void Start()
    {
        mRoot = UITools.FindUpwards<UIScreenRoot>(gameObject);
        int p = UIWidgetPanel.platform;
        mNeedsHalfPixel = (p == 2 || p == 10 || p == 5 || p == 7) && SystemInfo.graphicsShaderLevel < 40;
        if (referenceCamera == null)
            referenceCamera = UITools.CameraForLayer(gameObject.layer);
        Update();
    }

    void Update()
    {
        if (mAnimation != null && mAnimation.enabled && mAnimation.isPlaying)
            return;
        if (mTransform == null)
            mTransform = transform;

        bool cameraMode = false;
        if (referencePanel != null)
        {
            if (referencePanel.clipping == UIClipMode.None)
            {
                // The whole virtual screen, centred on the panel.
                float s = mRoot != null && Screen.height > 0 ? (float)mRoot.effectiveHeight / Screen.height * 0.5f : 0.5f;
                float x = -Screen.width * s;
                float y = -Screen.height * s;
                mRect = new Rect(x, y, -2f * x, -2f * y);
            }
            else
            {
                Vector4 c = referencePanel.clipArea;
                mRect = new Rect(c.x - c.z * 0.5f, c.y - c.w * 0.5f, c.z, c.w);
            }
        }
        else if (referenceWidget != null)
        {
            Transform t = referenceWidget.ownTransform;
            Vector3 scale = t.localScale;
            Vector3 local = t.localPosition;
            Vector2 size = referenceWidget.quadScale;
            Vector2 pivot = UIWidget.PivotShift(referenceWidget);
            mRect = new Rect(local.x + pivot.x * size.x * scale.x, local.y + (pivot.y - 1f) * size.y * scale.y,
                size.x * scale.x, size.y * scale.y);
        }
        else if (referenceCamera != null)
        {
            cameraMode = true;
            mRect = referenceCamera.pixelRect;
        }
        else
        {
            return;
        }

        float cx = (mRect.xMin + mRect.xMax) * 0.5f;
        float cy = (mRect.yMin + mRect.yMax) * 0.5f;
        Vector3 v = new Vector3(cx, cy, 0f);
        if (anchorSide != AnchorSide.Middle)
        {
            switch (anchorSide)
            {
                case AnchorSide.LowerLeft: v.x = mRect.xMin; v.y = mRect.yMin; break;
                case AnchorSide.MiddleLeft: v.x = mRect.xMin; v.y = cy; break;
                case AnchorSide.UpperLeft: v.x = mRect.xMin; v.y = mRect.yMax; break;
                case AnchorSide.UpperCenter: v.x = cx; v.y = mRect.yMax; break;
                case AnchorSide.UpperRight: v.x = mRect.xMax; v.y = mRect.yMax; break;
                case AnchorSide.MiddleRight: v.x = mRect.xMax; v.y = cy; break;
                case AnchorSide.LowerRight: v.x = mRect.xMax; v.y = mRect.yMin; break;
                case AnchorSide.LowerCenter: v.x = cx; v.y = mRect.yMin; break;
            }
        }
        v.x += relativeShift.x * mRect.width;
        v.y += relativeShift.y * mRect.height;

        if (cameraMode)
        {
            if (referenceCamera.orthographic)
            {
                v.x = Mathf.RoundToInt(v.x);
                v.y = Mathf.RoundToInt(v.y);
                if (halfPixelCorrection && mNeedsHalfPixel)
                {
                    v.x -= 0.5f;
                    v.y += 0.5f;
                }
            }
            v.z = referenceCamera.WorldToScreenPoint(mTransform.position).z;
            v = referenceCamera.ScreenToWorldPoint(v);
        }
        else
        {
            v.x = Mathf.RoundToInt(v.x);
            v.y = Mathf.RoundToInt(v.y);
            if (referencePanel != null)
            {
                v = referencePanel.transform.TransformPoint(v);
            }
            else if (referenceWidget != null)
            {
                Transform parent = referenceWidget.ownTransform.parent;
                if (parent != null)
                    v = parent.TransformPoint(v);
            }
            v.z = mTransform.position.z;
        }

        if (mTransform.position != v)
            mTransform.position = v;
        if (runOnce && Application.isPlaying)
            Destroy(this);
    }

    // Runs the update once, for tests that place an anchor without a frame.
    internal void RunUpdate()
    {
        Update();
    }
}
