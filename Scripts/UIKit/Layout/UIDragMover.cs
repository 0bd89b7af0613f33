using KestoEngine;

// Lets the pointer drag a target transform in a plane facing its panel (or the camera), with
// momentum after release and wheel pushes, optionally kept inside the panel's clip area.
public class UIDragMover : RealTimeBehaviour
{
    public enum DragInertia
    {
        None = 0,
        Coast = 1,
        CoastAndSpringBack = 2,
    }

    public Transform dragTarget;
    UIWidgetPanel ownPanel;
    public Vector3 dragAxes = Vector3.one;
    public float wheelFactor = 0f;
    public bool keepInsidePanel = false;
    public DragInertia dragInertia = DragInertia.CoastAndSpringBack;
    public float momentumFactor = 35f;
    Plane dragPlane;
    Vector3 lastPoint;
    bool pressed = false;
    Vector3 momentum = Vector3.zero;
    float scrollAmount = 0f;
    Bounds contentBounds;

    internal Vector3 glideVelocity { get { return momentum; } }

    void LocatePanel()
    {
        ownPanel = dragTarget != null ? UIWidgetPanel.Find(dragTarget, false) : null;
        if (ownPanel == null)
            keepInsidePanel = false;
    }

    bool handles { get { return enabled && UITools.IsActive(gameObject) && dragTarget != null; } }

    bool panelClips { get { return ownPanel != null && ownPanel.clipping != UIClipMode.None; } }

    void StopTargetSpring()
    {
        SpringPosition spring = dragTarget.GetComponent<SpringPosition>();
        if (spring != null)
            spring.enabled = false;
    }

    void OnUiPress(bool isDown)
    {
        if (!handles)
            return;
        pressed = isDown;
        if (isDown)
        {
            if (keepInsidePanel && ownPanel == null)
                LocatePanel();
            if (keepInsidePanel)
                contentBounds = UIMath.WidgetBoundsIn(ownPanel.panelTransform, dragTarget);
            momentum = Vector3.zero;
            scrollAmount = 0f;
            StopTargetSpring();
            lastPoint = UICamera.lastRaycastHit.point;
            Quaternion r;
            if (ownPanel != null)
                r = ownPanel.panelTransform.rotation;
            else if (UICamera.activeCamera != null)
                r = UICamera.activeCamera.transform.rotation;
            else
                r = Quaternion.identity;
            dragPlane = new Plane(r * new Vector3(0f, 0f, -1f), lastPoint);
        }
        else if (keepInsidePanel && panelClips && dragInertia == DragInertia.CoastAndSpringBack)
        {
            ownPanel.PullTargetIntoClip(dragTarget, ref contentBounds, false);
        }
    }

    void OnUiDrag(Vector2 delta)
    {
        if (!handles)
            return;
        UICamera.MouseOrTouch pointer = UICamera.activePointer;
        Camera cam = UICamera.activeCamera;
        if (pointer == null || cam == null)
            return;
        pointer.clickPolicy = UICamera.ClickPolicy.UnlessDragged;
        Ray ray = cam.ScreenPointToRay(new Vector3(pointer.position.x, pointer.position.y, 0f));
        float distance;
        if (!dragPlane.Raycast(ray, out distance))
            return;
        Vector3 point = ray.GetPoint(distance);
        Vector3 offset = point - lastPoint;
        lastPoint = point;
        if (offset.x != 0f || offset.y != 0f)
        {
            offset = dragTarget.InverseTransformDirection(offset);
            offset.Scale(dragAxes);
            offset = dragTarget.TransformDirection(offset);
        }
        if (dragInertia != DragInertia.None)
            momentum = Vector3.Lerp(momentum, momentum + offset * (0.01f * momentumFactor), 0.67f);
        if (keepInsidePanel)
        {
            Vector3 before = dragTarget.localPosition;
            dragTarget.position += offset;
            contentBounds.center += dragTarget.localPosition - before;
            if (dragInertia != DragInertia.CoastAndSpringBack && panelClips
                && ownPanel.PullTargetIntoClip(dragTarget, ref contentBounds, true))
            {
                momentum = Vector3.zero;
                scrollAmount = 0f;
            }
        }
        else
        {
            dragTarget.position += offset;
        }
    }

    void OnUiScroll(float delta)
    {
        if (!enabled || !UITools.IsActive(gameObject))
            return;
        if (Mathf.Sign(scrollAmount) != Mathf.Sign(delta))
            scrollAmount = 0f;
        scrollAmount += delta * wheelFactor;
    }

    // Momentum carries the target only inside a panel.
    void Update()
    {
        float dt = AdvanceRealTime();
        if (dragTarget == null)
            return;
        if (pressed)
        {
            StopTargetSpring();
            scrollAmount = 0f;
        }
        else
        {
            momentum += dragAxes * (-scrollAmount * 0.05f);
            scrollAmount = UIMath.SpringStep(scrollAmount, 0f, 20f, dt);
            if (momentum.magnitude > 0.0001f)
            {
                if (ownPanel == null)
                    LocatePanel();
                if (ownPanel != null)
                {
                    dragTarget.position += UIMath.DecayVelocity(ref momentum, 9f, dt);
                    if (keepInsidePanel && panelClips)
                    {
                        contentBounds = UIMath.WidgetBoundsIn(ownPanel.panelTransform, dragTarget);
                        if (!ownPanel.PullTargetIntoClip(dragTarget, ref contentBounds, dragInertia == DragInertia.None))
                            StopTargetSpring();
                    }
                    return;
                }
            }
            else
            {
                scrollAmount = 0f;
            }
        }
        UIMath.DecayVelocity(ref momentum, 9f, dt);
    }

    internal void RunUpdate() { Update(); }
    internal void Press(bool isDown) { OnUiPress(isDown); }
    internal void Drag(Vector2 delta) { OnUiDrag(delta); }
    internal void Wheel(float delta) { OnUiScroll(delta); }
}
