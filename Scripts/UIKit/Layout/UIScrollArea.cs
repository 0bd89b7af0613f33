using KestoEngine;

// Makes the contents of a clipped panel draggable: the panel's object moves while its clip area
// moves the opposite way, a released drag glides and decays, contents past an edge spring back,
// the wheel pushes, and optional scroll bars follow and steer the position.
public class UIScrollArea : RealTimeBehaviour
{
    public enum DragInertia
    {
        None = 0,
        Coast = 1,
        CoastAndSpringBack = 2,
    }

    public enum ScrollBarVisibility
    {
        Always = 0,
        WhenNeeded = 1,
        WhileDragging = 2,
    }

    public delegate void DragEnded();

    const int NoPointer = -10;

    public UIScrollBar horizontalBar;
    public UIScrollBar verticalBar;
    public DragEnded dragEnded;
    Transform ownTransform;
    UIWidgetPanel ownPanel;
    public bool keepInsidePanel = true;
    public bool dragOnlyIfOverflowing = false;
    public DragInertia dragInertia = DragInertia.CoastAndSpringBack;
    public bool easeDragStart = true;
    public Vector3 dragAxes = Vector3.one;
    public float wheelFactor = 0f;
    public float momentumFactor = 35f;
    public Vector2 homePosition = Vector2.zero;
    public bool homePending = false;
    public bool halfSpeedPastEdge = true;
    public ScrollBarVisibility barVisibility = ScrollBarVisibility.WhenNeeded;
    Plane dragPlane;
    Vector3 lastPoint;
    bool pressed = false;
    Vector3 momentum = Vector3.zero;
    float scrollAmount = 0f;
    Bounds contentBounds;
    bool boundsValid = false;
    bool canMove = false;
    bool ignoreBarCallbacks = false;
    int dragTouchId = NoPointer;
    Vector2 swallowedDelta = Vector2.zero;
    bool firstDragSeen = false;

    public UIWidgetPanel panel { get { return ownPanel; } }

    public Vector3 glideVelocity
    {
        get { return momentum; }
        set
        {
            momentum = value;
            canMove = true;
        }
    }

    internal float wheelAmount { get { return scrollAmount; } }
    internal bool isPressed { get { return pressed; } }

    public Bounds bounds
    {
        get
        {
            if (!boundsValid)
            {
                contentBounds = UIMath.WidgetBoundsIn(ownTransform, ownTransform);
                boundsValid = true;
            }
            return contentBounds;
        }
    }

    bool softClip { get { return ownPanel != null && ownPanel.clipping == UIClipMode.Soft; } }

    bool panelClips { get { return ownPanel != null && ownPanel.clipping != UIClipMode.None; } }

    public bool overflowsHorizontally
    {
        get
        {
            if (ownPanel == null)
                return false;
            float size = bounds.size.x;
            if (softClip)
                size += ownPanel.clipFeather.x * 2f;
            return size > ownPanel.clipArea.z;
        }
    }

    public bool overflowsVertically
    {
        get
        {
            if (ownPanel == null)
                return false;
            float size = bounds.size.y;
            if (softClip)
                size += ownPanel.clipFeather.y * 2f;
            return size > ownPanel.clipArea.w;
        }
    }

    public bool mayScroll
    {
        get
        {
            if (!dragOnlyIfOverflowing)
                return true;
            if (ownPanel == null)
                ownPanel = GetComponent<UIWidgetPanel>();
            if (ownPanel == null)
                return false;
            Vector4 clip = ownPanel.clipArea;
            Bounds b = bounds;
            float hx = clip.z == 0f ? Screen.width : clip.z * 0.5f;
            float hy = clip.w == 0f ? Screen.height : clip.w * 0.5f;
            if (!Mathf.ApproximatelyEqual(dragAxes.x, 0f))
            {
                if (b.min.x < clip.x - hx || b.max.x > clip.x + hx)
                    return true;
            }
            if (!Mathf.ApproximatelyEqual(dragAxes.y, 0f))
            {
                if (b.min.y < clip.y - hy || b.max.y > clip.y + hy)
                    return true;
            }
            return false;
        }
    }

    void Awake()
    {
        ownTransform = transform;
        ownPanel = GetComponent<UIWidgetPanel>();
        if (ownPanel != null)
            ownPanel.onChange += OnPanelChanged;
    }

    void OnDestroy()
    {
        if (ownPanel != null)
            ownPanel.onChange -= OnPanelChanged;
    }

    void OnPanelChanged()
    {
        RefreshScrollBars(true);
    }

    void Start()
    {
        RefreshScrollBars(true);
        if (horizontalBar != null)
        {
            horizontalBar.onValueChanged += HorizontalBarMoved;
            horizontalBar.alpha = barVisibility == ScrollBarVisibility.Always || overflowsHorizontally ? 1f : 0f;
        }
        if (verticalBar != null)
        {
            verticalBar.onValueChanged += VerticalBarMoved;
            verticalBar.alpha = barVisibility == ScrollBarVisibility.Always || overflowsVertically ? 1f : 0f;
        }
    }

    public void StopSpring()
    {
        SpringScroll spring = GetComponent<SpringScroll>();
        if (spring != null)
            spring.enabled = false;
    }

    public bool PullBackInside(bool instant)
    {
        if (ownPanel == null)
            return false;
        Bounds b = bounds;
        Vector3 offset = ownPanel.ComputeClipOffset(b.min, b.max);
        if (offset.magnitude <= 0.001f)
            return false;
        if (!instant && dragInertia == DragInertia.CoastAndSpringBack)
        {
            SpringScroll.Begin(ownPanel.gameObject, ownTransform.localPosition + offset, 13f);
        }
        else
        {
            ShiftLocal(offset);
            momentum = Vector3.zero;
            scrollAmount = 0f;
        }
        return true;
    }

    public void ShiftLocal(Vector3 relative)
    {
        ownTransform.localPosition += relative;
        if (ownPanel != null)
        {
            Vector4 clip = ownPanel.clipArea;
            clip.x -= relative.x;
            clip.y -= relative.y;
            ownPanel.clipArea = clip;
        }
        RefreshScrollBars(false);
    }

    public void ShiftWorld(Vector3 absolute)
    {
        Vector3 relative = ownTransform.InverseTransformPoint(absolute) - ownTransform.InverseTransformPoint(Vector3.zero);
        ShiftLocal(relative);
    }

    public void HandlePress(bool isPressed)
    {
        if (easeDragStart && isPressed)
        {
            firstDragSeen = false;
            swallowedDelta = Vector2.zero;
        }
        if (!enabled || !UITools.IsActive(gameObject))
            return;
        if (!isPressed && dragTouchId == UICamera.activePointerId)
            dragTouchId = NoPointer;
        boundsValid = false;
        canMove = mayScroll;
        if (!canMove)
            return;
        pressed = isPressed;
        if (isPressed)
        {
            momentum = Vector3.zero;
            scrollAmount = 0f;
            StopSpring();
            lastPoint = UICamera.lastRaycastHit.point;
            dragPlane = new Plane(ownTransform.rotation * new Vector3(0f, 0f, -1f), lastPoint);
        }
        else
        {
            if (keepInsidePanel && panelClips && dragInertia == DragInertia.CoastAndSpringBack)
                PullBackInside(false);
            if (dragEnded != null)
                dragEnded();
        }
    }

    public void HandleDrag(Vector2 delta)
    {
        if (!enabled || !UITools.IsActive(gameObject) || !canMove)
            return;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        Camera cam = UICamera.activeCamera;
        if (pointer == null || cam == null)
            return;
        if (dragTouchId == NoPointer)
            dragTouchId = UICamera.activePointerId;
        pointer.clickPolicy = UICamera.ClickPolicy.UnlessDragged;
        if (easeDragStart && !firstDragSeen)
        {
            firstDragSeen = true;
            swallowedDelta = pointer.accumulatedDelta;
        }
        Vector2 p = easeDragStart ? pointer.position - swallowedDelta : pointer.position;
        Ray ray = cam.ScreenPointToRay(new Vector3(p.x, p.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastPoint;
        lastPoint = point;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = ownTransform.InverseTransformDirection(offset);
            offset.Scale(dragAxes);
            offset = ownTransform.TransformDirection(offset);
        }
        momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumFactor), 0.67f);
        if (!halfSpeedPastEdge)
        {
            ShiftWorld(offset);
        }
        else
        {
            Bounds b = bounds;
            if (ownPanel != null && ownPanel.ComputeClipOffset(b.min, b.max).magnitude > 0.001f)
            {
                ShiftWorld(offset * 0.5f);
                momentum *= 0.5f;
            }
            else
            {
                ShiftWorld(offset);
            }
        }
        if (keepInsidePanel && panelClips && dragInertia != DragInertia.CoastAndSpringBack)
            PullBackInside(true);
    }

    public void HandleWheel(float delta)
    {
        if (!enabled || !UITools.IsActive(gameObject) || wheelFactor == 0f)
            return;
        StopSpring();
        canMove = mayScroll;
        if (Mathf.Sign(scrollAmount) != Mathf.Sign(delta))
            scrollAmount = 0f;
        scrollAmount += delta * wheelFactor;
    }

    // Keeps the bars' thumb sizes and values in step with the contents and the clip area.
    public void RefreshScrollBars(bool remeasure)
    {
        if (ownPanel == null)
            return;
        if (horizontalBar == null && verticalBar == null)
        {
            if (remeasure)
                boundsValid = false;
            return;
        }
        if (remeasure)
        {
            boundsValid = false;
            canMove = mayScroll;
        }
        Bounds b = bounds;
        Vector2 lo = new Vector2(b.min.x, b.min.y);
        Vector2 hi = new Vector2(b.max.x, b.max.y);
        if (softClip)
        {
            lo -= ownPanel.clipFeather;
            hi += ownPanel.clipFeather;
        }
        Vector4 clip = ownPanel.clipArea;
        if (horizontalBar != null && hi.x > lo.x)
        {
            float ex = clip.z * 0.5f;
            float before = (clip.x - ex) - b.min.x;
            float after = b.max.x - ex - clip.x;
            float size = hi.x - lo.x;
            before = Mathf.Clamp01(before / size);
            after = Mathf.Clamp01(after / size);
            float sum = before + after;
            ignoreBarCallbacks = true;
            horizontalBar.thumbSize = 1f - sum;
            horizontalBar.value = sum > 0.001f ? before / sum : 0f;
            ignoreBarCallbacks = false;
        }
        if (verticalBar != null && hi.y > lo.y)
        {
            float ey = clip.w * 0.5f;
            float before = clip.y - ey - lo.y;
            float after = hi.y - ey - clip.y;
            float size = hi.y - lo.y;
            before = Mathf.Clamp01(before / size);
            after = Mathf.Clamp01(after / size);
            float sum = before + after;
            ignoreBarCallbacks = true;
            verticalBar.thumbSize = 1f - sum;
            verticalBar.value = sum > 0.001f ? 1f - before / sum : 0f;
            ignoreBarCallbacks = false;
        }
    }

    // Places the window at a relative position of the contents: 0 the left or top edge, 1 the
    // right or bottom one.
    public void SetScrollFraction(float x, float y, bool refreshBars)
    {
        StopSpring();
        if (ownPanel == null)
            return;
        Bounds b = bounds;
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 clip = ownPanel.clipArea;
        float hx = clip.z * 0.5f;
        float hy = clip.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (softClip)
        {
            Vector2 soft = ownPanel.clipFeather;
            left -= soft.x;
            right += soft.x;
            bottom -= soft.y;
            top += soft.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        if (!refreshBars)
        {
            Vector3 pos = ownTransform.localPosition;
            if (dragAxes.x != 0f)
                pos.x += clip.x - ox;
            if (dragAxes.y != 0f)
                pos.y += clip.y - oy;
            ownTransform.localPosition = pos;
        }
        clip.x = ox;
        clip.y = oy;
        ownPanel.clipArea = clip;
        if (refreshBars)
            RefreshScrollBars(false);
    }

    public void ReturnHome()
    {
        boundsValid = false;
        SetScrollFraction(homePosition.x, homePosition.y, false);
        SetScrollFraction(homePosition.x, homePosition.y, true);
    }

    void BarMoved()
    {
        if (ignoreBarCallbacks)
            return;
        float h = horizontalBar != null ? horizontalBar.value : 0f;
        float v = verticalBar != null ? verticalBar.value : 0f;
        SetScrollFraction(h, v, false);
    }

    public void HorizontalBarMoved(UIScrollBar bar)
    {
        BarMoved();
    }

    public void VerticalBarMoved(UIScrollBar bar)
    {
        BarMoved();
    }

    void FadeBars(float dt)
    {
        if (barVisibility == ScrollBarVisibility.Always)
            return;
        bool showV = false;
        bool showH = false;
        if (!(barVisibility == ScrollBarVisibility.WhileDragging && dragTouchId == NoPointer && momentum.magnitude <= 0.01f))
        {
            showV = overflowsVertically;
            showH = overflowsHorizontally;
        }
        if (verticalBar != null)
            FadeBar(verticalBar, showV, dt);
        if (horizontalBar != null)
            FadeBar(horizontalBar, showH, dt);
    }

    static void FadeBar(UIScrollBar bar, bool shown, float dt)
    {
        float alpha = bar.alpha;
        float a = Mathf.Clamp01(alpha + (shown ? dt * 6f : -dt * 3f));
        if (alpha != a)
            bar.alpha = a;
    }

    // The per-frame step runs in the update so that the panel draws the moved contents this frame.
    void Update()
    {
        if (homePending)
        {
            homePending = false;
            boundsValid = false;
            SetScrollFraction(homePosition.x, homePosition.y, true);
        }
        if (!Application.isPlaying)
            return;
        float dt = AdvanceRealTime();
        FadeBars(dt);
        if (canMove && !pressed)
        {
            momentum -= dragAxes * (scrollAmount * 0.05f);
            if (momentum.magnitude > 0.0001f)
            {
                scrollAmount = UIMath.SpringStep(scrollAmount, 0f, 20f, dt);
                ShiftWorld(UIMath.DecayVelocity(ref momentum, 9f, dt));
                if (keepInsidePanel && panelClips)
                    PullBackInside(false);
                if (momentum.magnitude < 0.0001f && dragEnded != null)
                    dragEnded();
                return;
            }
            scrollAmount = 0f;
            momentum = Vector3.zero;
        }
        else
        {
            scrollAmount = 0f;
        }
        UIMath.DecayVelocity(ref momentum, 9f, dt);
    }

    // One per-frame step, for tests that drive the area without a frame.
    internal void RunUpdate()
    {
        Update();
    }

    internal void RunStart()
    {
        Start();
    }
}
