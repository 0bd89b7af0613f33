using KestoEngine;

// Drags a camera's view across a large layout: the camera moves against the finger, glides on
// after release and is held (or springs back) so that its view stays over the widgets below a
// bounds root.
public class UICameraPan : RealTimeBehaviour
{
    public const string UiPanNoBoundsRoot = " needs a bounds root: the widgets below it are the area to pan over";

    public Transform boundsRoot;
    Camera ownCamera;
    Transform ownTransform;
    UIScreenRoot screenRoot;
    public Vector2 dragAxes = Vector2.one;
    public float wheelFactor = 0f;
    public UIScrollArea.DragInertia dragInertia = UIScrollArea.DragInertia.CoastAndSpringBack;
    public bool easeDragStart = true;
    public float momentumFactor = 35f;
    bool pressed = false;
    Vector2 momentum = Vector2.zero;
    Bounds contentBounds;
    float scrollAmount = 0f;
    bool firstDragSeen = false;

    public Vector2 glideVelocity
    {
        get { return momentum; }
        set { momentum = value; }
    }

    void Awake()
    {
        ownCamera = GetComponent<Camera>();
        ownTransform = transform;
        if (boundsRoot == null)
        {
            Debug.LogError(UITools.HierarchyPath(gameObject) + UiPanNoBoundsRoot, this);
            enabled = false;
        }
    }

    void Start()
    {
        screenRoot = UITools.FindUpwards<UIScreenRoot>(gameObject);
    }

    void StopSpring()
    {
        SpringPosition spring = GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    public Vector3 ConstraintOffset()
    {
        if (boundsRoot == null || boundsRoot.childCount == 0 || ownCamera == null)
            return Vector3.zero;
        Rect r = ownCamera.rect;
        float w = Screen.width;
        float h = Screen.height;
        Vector3 viewMin = ownCamera.ScreenToWorldPoint(new Vector3(r.x * w, r.y * h, 0f));
        Vector3 viewMax = ownCamera.ScreenToWorldPoint(new Vector3((r.x + r.width) * w, (r.y + r.height) * h, 0f));
        Vector2 offset = UIMath.KeepRectInside(new Vector2(contentBounds.min.x, contentBounds.min.y), new Vector2(contentBounds.max.x, contentBounds.max.y),
            new Vector2(viewMin.x, viewMin.y), new Vector2(viewMax.x, viewMax.y));
        return new Vector3(offset.x, offset.y, 0f);
    }

    public bool PullViewInside(bool instant)
    {
        if (ownTransform == null || boundsRoot == null)
            return false;
        Vector3 offset = ConstraintOffset();
        if (!(offset.magnitude > 0f))
            return false;
        if (instant)
        {
            ownTransform.position -= offset;
        }
        else
        {
            SpringPosition spring = SpringPosition.StartOn(gameObject, ownTransform.position - offset, 13f);
            spring.useRealTime = true;
            spring.inWorldSpace = true;
        }
        return true;
    }

    public void HandlePress(bool isPressed)
    {
        if (isPressed)
            firstDragSeen = false;
        if (boundsRoot == null)
            return;
        pressed = isPressed;
        if (isPressed)
        {
            contentBounds = UIMath.WorldWidgetBounds(boundsRoot);
            momentum = Vector2.zero;
            scrollAmount = 0f;
            StopSpring();
        }
        else if (dragInertia == UIScrollArea.DragInertia.CoastAndSpringBack)
        {
            PullViewInside(false);
        }
    }

    public void HandleDrag(Vector2 delta)
    {
        if (easeDragStart && !firstDragSeen)
        {
            firstDragSeen = true;
            return;
        }
        if (boundsRoot == null || ownTransform == null)
            return;
        if (UICamera.activePointer != null)
            UICamera.activePointer.clickPolicy = UICamera.ClickPolicy.UnlessDragged;
        if (screenRoot != null)
            delta *= screenRoot.pixelScaleFactor;
        Vector2 offset = Vector2.Scale(delta, -dragAxes);
        ownTransform.localPosition += new Vector3(offset.x, offset.y, 0f);
        momentum = Vector2.Lerp(momentum, momentum + offset * (0.01f * momentumFactor), 0.67f);
        if (dragInertia != UIScrollArea.DragInertia.CoastAndSpringBack && PullViewInside(true))
        {
            momentum = Vector2.zero;
            scrollAmount = 0f;
        }
    }

    public void HandleWheel(float delta)
    {
        if (!enabled || !UITools.IsActive(gameObject))
            return;
        if (Mathf.Sign(scrollAmount) != Mathf.Sign(delta))
            scrollAmount = 0f;
        scrollAmount += delta * wheelFactor;
    }

    void Update()
    {
        float dt = AdvanceRealTime();
        if (ownTransform == null)
            return;
        if (pressed)
        {
            StopSpring();
            scrollAmount = 0f;
        }
        else
        {
            momentum += dragAxes * (scrollAmount * 20f);
            scrollAmount = UIMath.SpringStep(scrollAmount, 0f, 20f, dt);
            if (momentum.magnitude > 0.01f)
            {
                Vector2 step = UIMath.DecayVelocity(ref momentum, 9f, dt);
                ownTransform.localPosition += new Vector3(step.x, step.y, 0f);
                if (boundsRoot != null)
                    contentBounds = UIMath.WorldWidgetBounds(boundsRoot);
                if (!PullViewInside(dragInertia == UIScrollArea.DragInertia.None))
                    StopSpring();
                return;
            }
            scrollAmount = 0f;
        }
        UIMath.DecayVelocity(ref momentum, 9f, dt);
    }

    internal void RunAwake() { Awake(); }
    internal void RunStart() { Start(); }
    internal void RunUpdate() { Update(); }
}
