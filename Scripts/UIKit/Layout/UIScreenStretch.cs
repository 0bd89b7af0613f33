using KestoEngine;

// Sets the object's local scale every frame from the size of a panel's clip area, a widget's
// rectangle or a camera's pixel rectangle (in the screen root's virtual pixels): to its width,
// height or both, from its height, or filling or fitting it with the content's aspect.
public class UIScreenStretch : MonoBehaviour
{
    public enum Mode
    {
        None = 0,
        Width = 1,
        Height = 2,
        Both = 3,
        FromHeight = 4,
        FillAspect = 5,
        FitAspect = 6,
    }

    public Camera referenceCamera;
    public UIWidget referenceWidget;
    public UIWidgetPanel referencePanel;
    Transform mTransform;
    UIScreenRoot mRoot;
    Animation mAnimation;
    public Mode stretchMode = Mode.None;
    public Vector2 sizeFactor = Vector2.one;
    public Vector2 contentSize = Vector2.one;
    Rect mRect;

    public Rect referenceRect { get { return mRect; } }

    void Awake()
    {
        mAnimation = animation;
        mTransform = transform;
        mRect = new Rect();
    }

    void Start()
    {
        if (referenceCamera == null)
            referenceCamera = UITools.CameraForLayer(gameObject.layer);
        mRoot = UITools.FindUpwards<UIScreenRoot>(gameObject);
    }

    void Update()
    {
        if ((mAnimation != null && mAnimation.isPlaying) || stretchMode == Mode.None)
            return;
        if (mTransform == null)
            mTransform = transform;

        float adjustment = 1f;
        if (referencePanel != null)
        {
            if (referencePanel.clipping == UIClipMode.None)
            {
                mRect = new Rect(-Screen.width * 0.5f, -Screen.height * 0.5f, Screen.width, Screen.height);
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
            Vector3 s = t.localScale;
            Vector3 p = t.localPosition;
            Vector2 l = referenceWidget.quadScale;
            Vector2 o = UIWidget.PivotShift(referenceWidget);
            o.y -= 1f;
            mRect = new Rect(p.x + o.x * l.x * s.x, p.y + o.y * l.y * s.y, l.x * s.x, l.y * s.y);
        }
        else if (referenceCamera != null)
        {
            mRect = referenceCamera.pixelRect;
            if (mRoot != null)
                adjustment = mRoot.pixelScaleFactor;
        }
        else
        {
            return;
        }

        float w = mRect.width;
        float h = mRect.height;
        if (adjustment != 1f && h > 1f)
        {
            float f = mRoot.effectiveHeight / h;
            w *= f;
            h *= f;
        }

        Vector3 size = mTransform.localScale;
        // An empty area or content has no aspect: the scale stays rather than turning infinite.
        bool aspect = stretchMode == Mode.FillAspect || stretchMode == Mode.FitAspect;
        if (aspect && !(w > 0f && h > 0f && contentSize.x > 0f && contentSize.y > 0f))
            return;
        switch (stretchMode)
        {
            case Mode.FromHeight:
                size.x = sizeFactor.x * h;
                size.y = sizeFactor.y * h;
                break;
            case Mode.FillAspect:
                if (w / h <= contentSize.x / contentSize.y)
                {
                    size.x = contentSize.x * h / contentSize.y;
                    size.y = h;
                }
                else
                {
                    size.x = w;
                    size.y = contentSize.y * w / contentSize.x;
                }
                break;
            case Mode.FitAspect:
                if (contentSize.x / contentSize.y <= w / h)
                {
                    size.x = contentSize.x * h / contentSize.y;
                    size.y = h;
                }
                else
                {
                    size.x = w;
                    size.y = contentSize.y * w / contentSize.x;
                }
                break;
            default:
                if (stretchMode == Mode.Width || stretchMode == Mode.Both)
                    size.x = sizeFactor.x * w;
                if (stretchMode == Mode.Height || stretchMode == Mode.Both)
                    size.y = sizeFactor.y * h;
                break;
        }
        if (mTransform.localScale != size)
            mTransform.localScale = size;
    }

    // Runs the update once, for tests that stretch without a frame.
    internal void RunUpdate()
    {
        Update();
    }
}
