using System.Collections.Generic;
using KestoEngine;

// Makes its camera an event source of the UI kit: reads the pointers, the keys and the
// controller once a frame on the primary event camera, finds the object under each pointer by
// raycasts through every registered event camera and sends the UI event messages by name.
public class UICamera : MonoBehaviour
{
    public enum ClickPolicy
    {
        Never = 0,
        Always = 1,
        UnlessDragged = 2,
    }

    // One pointer: a mouse button, a finger or the confirm keys.
    public class MouseOrTouch
    {
        public Camera pressCamera;
        public GameObject hoverTarget;
        public GameObject pressTarget;
        public GameObject dragTarget;
        public Vector2 position = Vector2.zero;
        public Vector2 frameDelta = Vector2.zero;
        public Vector2 accumulatedDelta = Vector2.zero;
        public float lastClickTime = 0f;
        public ClickPolicy clickPolicy = ClickPolicy.Always;
        public bool isNew = true;
        public bool pressActive = false;
        public bool dragActive = false;
    }

    public class HighlightEntry
    {
        public GameObject target;
        public int count;
    }

    public string scrollAxis = UIEventNames.ScrollAxis;
    public string navigationVerticalAxis = UIEventNames.VerticalAxis;
    public string navigationHorizontalAxis = UIEventNames.HorizontalAxis;
    public GameObject tooltipTarget;
    Camera mCamera;
    public bool mouseInput = true;
    public bool touchInput = true;
    public bool multiTouch = true;
    public bool keyboardInput = true;
    public bool controllerInput = true;
    public bool pressStaysOnTarget = true;
    public LayerMask eventLayers = -1;
    public bool nearestHitOnly = true;
    public float tooltipWait = 1f;
    public bool tooltipStaysOnTarget = true;
    public float mouseDragDistance = 4f;
    public float mouseClickDistance = 10f;
    public float touchDragDistance = 40f;
    public float touchClickDistance = 40f;
    public float rayLength = -1f;
    public KeyCode confirmKey = KeyCode.Return;
    public KeyCode confirmKeyAlt = (KeyCode)330;
    public KeyCode backKey = KeyCode.Escape;
    public KeyCode backKeyAlt = (KeyCode)331;
    public float tooltipDueTime = 0f;
    public bool runningInEditor = false;

    public delegate void InputHook();

    public static InputHook customInputHook;
    public static bool tooltipsEnabled = true;
    public static Vector2 lastPointerPosition = Vector2.zero;
    public static RaycastHit lastRaycastHit;
    public static UICamera activeEventCamera;
    public static Camera activeCamera;
    public static int activePointerId = -1;
    public static MouseOrTouch activePointer;
    public static bool textInputFocused = false;
    public static GameObject eventMirror;
    public static GameObject fallbackTarget;
    public static List<UICamera> eventCameras = new List<UICamera>();
    public static List<HighlightEntry> highlightTable = new List<HighlightEntry>();
    static GameObject mFocusedObject;
    public static MouseOrTouch[] mousePointers = new MouseOrTouch[] { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
    public static GameObject mouseHoverObject;
    public static MouseOrTouch keyPointer = new MouseOrTouch();
    public static float nextAxisStepTime = 0f;
    public static Dictionary<int, MouseOrTouch> touchPointers = new Dictionary<int, MouseOrTouch>();
    public static bool dragMessageInProgress = false;
    public static GameObject pointerTarget;

    // The statics as at start-up (tests).
    internal static void ResetState()
    {
        customInputHook = null;
        tooltipsEnabled = true;
        lastPointerPosition = Vector2.zero;
        lastRaycastHit = new RaycastHit();
        activeEventCamera = null;
        activeCamera = null;
        activePointerId = -1;
        activePointer = null;
        textInputFocused = false;
        eventMirror = null;
        fallbackTarget = null;
        eventCameras.Clear();
        highlightTable.Clear();
        mFocusedObject = null;
        mousePointers = new MouseOrTouch[] { new MouseOrTouch(), new MouseOrTouch(), new MouseOrTouch() };
        mouseHoverObject = null;
        keyPointer = new MouseOrTouch();
        nextAxisStepTime = 0f;
        touchPointers.Clear();
        dragMessageInProgress = false;
        pointerTarget = null;
    }

    public bool IsActiveEventCamera
    {
        get { return primaryEventCamera == this; }
    }

    public Camera attachedCamera
    {
        get
        {
            if (mCamera == null)
                mCamera = camera;
            return mCamera;
        }
    }

    public static GameObject focusedObject
    {
        get { return mFocusedObject; }
        set
        {
            if (mFocusedObject == value)
                return;
            if (mFocusedObject != null)
            {
                UICamera ec = EventCameraForLayer(mFocusedObject.layer);
                if (ec != null)
                {
                    activeEventCamera = ec;
                    activeCamera = ec.attachedCamera;
                    SendUiMessage(mFocusedObject, UIEventNames.Select, false);
                    if (ec.controllerInput || ec.keyboardInput)
                        SetHighlight(mFocusedObject, false);
                    activeEventCamera = null;
                }
            }
            mFocusedObject = value;
            if (value != null)
            {
                UICamera ec = EventCameraForLayer(value.layer);
                if (ec != null)
                {
                    activeEventCamera = ec;
                    activeCamera = ec.attachedCamera;
                    if (ec.controllerInput || ec.keyboardInput)
                        SetHighlight(value, true);
                    SendUiMessage(value, UIEventNames.Select, true);
                    activeEventCamera = null;
                }
            }
        }
    }

    static int CountPointers(bool dragging)
    {
        int count = 0;
        foreach (MouseOrTouch p in touchPointers.Values)
            if ((dragging ? p.dragTarget : p.pressTarget) != null)
                ++count;
        for (int i = 0; i < mousePointers.Length; ++i)
            if ((dragging ? mousePointers[i].dragTarget : mousePointers[i].pressTarget) != null)
                ++count;
        if ((dragging ? keyPointer.dragTarget : keyPointer.pressTarget) != null)
            ++count;
        return count;
    }

    public static int pressingPointerCount
    {
        get { return CountPointers(false); }
    }

    public static int draggingPointerCount
    {
        get { return CountPointers(true); }
    }

    static bool IsUsable(UICamera cam)
    {
        return cam != null && cam.enabled && UITools.IsActive(cam.gameObject);
    }

    public static UICamera primaryEventCamera
    {
        get
        {
            for (int i = 0; i < eventCameras.Count; ++i)
                if (IsUsable(eventCameras[i]))
                    return eventCameras[i];
            return null;
        }
    }

    public static Camera primaryCamera
    {
        get
        {
            UICamera ec = primaryEventCamera;
            return ec != null ? ec.attachedCamera : null;
        }
    }

    public static int CompareByDepth(UICamera a, UICamera b)
    {
        float da = a.attachedCamera != null ? a.attachedCamera.depth : 0f;
        float db = b.attachedCamera != null ? b.attachedCamera.depth : 0f;
        if (da < db)
            return 1;
        if (da > db)
            return -1;
        return 0;
    }

    static int CompareHitDistance(RaycastHit a, RaycastHit b)
    {
        return a.distance.CompareTo(b.distance);
    }

    public static bool RaycastUI(Vector3 screenPosition, ref RaycastHit hit)
    {
        // A miss leaves no stale record behind: receivers read the collider as null.
        hit = new RaycastHit();
        for (int i = 0; i < eventCameras.Count; ++i)
        {
            UICamera ec = eventCameras[i];
            if (!IsUsable(ec))
                continue;
            Camera cam = ec.attachedCamera;
            if (cam == null)
                continue;
            activeCamera = cam;
            Vector3 viewport = cam.ScreenToViewportPoint(screenPosition);
            if (viewport.x < 0f || viewport.x > 1f || viewport.y < 0f || viewport.y > 1f)
                continue;
            Ray ray = cam.ScreenPointToRay(screenPosition);
            int mask = cam.cullingMask & (int)ec.eventLayers;
            float dist = ec.rayLength > 0f ? ec.rayLength : cam.farClipPlane - cam.nearClipPlane;
            if (ec.nearestHitOnly)
            {
                RaycastHit[] hits = Physics.RaycastAll(ray, dist, mask);
                if (hits == null)
                    continue;
                if (hits.Length > 1)
                {
                    System.Array.Sort(hits, CompareHitDistance);
                    for (int b = 0; b < hits.Length; ++b)
                    {
                        if (IsHitVisible(hits[b]))
                        {
                            hit = hits[b];
                            return true;
                        }
                    }
                }
                else if (hits.Length == 1 && IsHitVisible(hits[0]))
                {
                    hit = hits[0];
                    return true;
                }
                continue;
            }
            if (Physics.Raycast(ray, out hit, dist, mask))
                return true;
        }
        return false;
    }

    public static bool IsHitVisible(RaycastHit hit)
    {
        if (hit.collider == null)
            return false;
        UIWidgetPanel panel = UITools.FindUpwards<UIWidgetPanel>(hit.collider.gameObject);
        return panel == null || panel.IsVisible(hit.point);
    }

    public static UICamera EventCameraForLayer(int layer)
    {
        int bit = 1 << (((layer % 32) + 32) % 32);
        for (int i = 0; i < eventCameras.Count; ++i)
        {
            UICamera ec = eventCameras[i];
            if (ec == null)
                continue;
            Camera cam = ec.attachedCamera;
            if (cam != null && (cam.cullingMask & bit) != 0)
                return ec;
        }
        return null;
    }

    public static bool HasHighlight(GameObject target)
    {
        for (int i = highlightTable.Count - 1; i >= 0; --i)
            if (highlightTable[i].target == target)
                return true;
        return false;
    }

    public static void SetHighlight(GameObject target, bool on)
    {
        if (target == null)
            return;
        for (int i = highlightTable.Count - 1; i >= 0; --i)
        {
            HighlightEntry entry = highlightTable[i];
            if (entry == null || entry.target == null)
            {
                highlightTable.RemoveAt(i);
                continue;
            }
            if (entry.target == target)
            {
                if (on)
                {
                    ++entry.count;
                }
                else if (--entry.count < 1)
                {
                    highlightTable.Remove(entry);
                    SendUiMessage(target, UIEventNames.Hover, false);
                }
                return;
            }
        }
        if (on)
        {
            HighlightEntry entry = new HighlightEntry();
            entry.target = target;
            entry.count = 1;
            highlightTable.Add(entry);
            SendUiMessage(target, UIEventNames.Hover, true);
        }
    }

    public static void SendUiMessage(GameObject target, string message, object argument)
    {
        if (target != null)
            target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
        if (eventMirror != null && eventMirror != target)
            eventMirror.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }

    public static MouseOrTouch GetTouchPointer(int id)
    {
        MouseOrTouch touch;
        if (!touchPointers.TryGetValue(id, out touch))
        {
            touch = new MouseOrTouch();
            touch.isNew = true;
            touchPointers.Add(id, touch);
        }
        return touch;
    }

    public static void ReleaseTouchPointer(int id)
    {
        touchPointers.Remove(id);
    }

    public void SetTooltipVisible(bool visible)
    {
        tooltipDueTime = 0f;
        SendUiMessage(tooltipTarget, UIEventNames.Tooltip, visible);
        if (!visible)
            tooltipTarget = null;
    }

    void HideTooltip()
    {
        if (tooltipTarget != null)
            SetTooltipVisible(false);
    }

    public void ClearHighlights()
    {
        highlightTable.Clear();
    }

    void Awake()
    {
        Camera cam = attachedCamera;
        if (cam != null)
            cam.eventMask = 0;
        // The kit's platform accessor: tests override it, the player never does.
        int p = UIWidgetPanel.platform;
        if (p == 11 || p == 8)
        {
            mouseInput = false;
            touchInput = true;
            if (p == 8)
            {
                keyboardInput = false;
                controllerInput = false;
            }
        }
        else if (p == 9 || p == 10)
        {
            mouseInput = false;
            touchInput = false;
            keyboardInput = false;
            controllerInput = true;
        }
        else if (p == 7 || p == 0)
        {
            runningInEditor = true;
        }
        Vector3 mouse = Input.mousePosition;
        mousePointers[0].position = new Vector2(mouse.x, mouse.y);
        lastPointerPosition = mousePointers[0].position;
        if (cam != null && (int)eventLayers == -1)
            eventLayers = cam.cullingMask;
    }

    void OnEnable()
    {
        eventCameras.Add(this);
        eventCameras.Sort(CompareByDepth);
    }

    void OnDisable()
    {
        eventCameras.Remove(this);
    }

    // The object under a screen point: the hit collider's, else the fallback, else the mirror.
    static GameObject TargetAt(Vector3 screenPosition)
    {
        if (RaycastUI(screenPosition, ref lastRaycastHit))
            return lastRaycastHit.collider.gameObject;
        return fallbackTarget != null ? fallbackTarget : eventMirror;
    }

    internal void FixedUpdate()
    {
        if (!mouseInput || !Application.isPlaying || !IsActiveEventCamera)
            return;
        pointerTarget = TargetAt(Input.mousePosition);
        for (int i = 0; i < mousePointers.Length; ++i)
            mousePointers[i].hoverTarget = pointerTarget;
    }

    internal void Update()
    {
        if (!Application.isPlaying || !IsActiveEventCamera)
            return;
        activeEventCamera = this;
        if (mouseInput || (touchInput && runningInEditor))
            PollMouse();
        if (touchInput)
            PollTouches();
        if (customInputHook != null)
            customInputHook();

        if (mouseInput && focusedObject != null &&
            ((backKey != KeyCode.None && Input.GetKeyDown(backKey)) || (backKeyAlt != KeyCode.None && Input.GetKeyDown(backKeyAlt))))
            focusedObject = null;

        if (focusedObject != null)
        {
            string text = Input.inputString;
            if (keyboardInput && Input.GetKeyDown(KeyCode.Delete))
                text += UIEventNames.UiDeleteText;
            if (!string.IsNullOrEmpty(text))
            {
                if (!tooltipStaysOnTarget)
                    HideTooltip();
                SendUiMessage(focusedObject, UIEventNames.Text, text);
            }
        }
        else
        {
            textInputFocused = false;
        }

        if (focusedObject != null)
            PollKeysAndController();

        if (mouseInput && mouseHoverObject != null)
        {
            float v = !string.IsNullOrEmpty(scrollAxis) ? Input.GetAxis(scrollAxis) : 0f;
            if (v != 0f)
                SendUiMessage(mouseHoverObject, UIEventNames.Scroll, v);
            if (tooltipsEnabled && tooltipDueTime != 0f &&
                (tooltipDueTime < Time.realtimeSinceStartup || Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift)))
            {
                tooltipTarget = mouseHoverObject;
                SetTooltipVisible(true);
            }
        }
        activeEventCamera = null;
    }

    public void PollMouse()
    {
        bool updateTarget = mouseInput && Time.timeScale < 0.9f;
        for (int i = 0; i < 3 && !updateTarget; ++i)
            updateTarget = Input.GetMouseButton(i) || Input.GetMouseButtonUp(i);

        MouseOrTouch first = mousePointers[0];
        Vector3 mouse = Input.mousePosition;
        first.position = new Vector2(mouse.x, mouse.y);
        first.frameDelta = first.position - lastPointerPosition;
        bool moved = first.position != lastPointerPosition;
        lastPointerPosition = first.position;

        if (updateTarget)
        {
            pointerTarget = TargetAt(mouse);
            first.hoverTarget = pointerTarget;
        }
        for (int i = 1; i < 3; ++i)
        {
            mousePointers[i].position = first.position;
            mousePointers[i].frameDelta = first.frameDelta;
            mousePointers[i].hoverTarget = first.hoverTarget;
        }

        bool anyHeld = Input.GetMouseButton(0) || Input.GetMouseButton(1) || Input.GetMouseButton(2);

        if (anyHeld)
        {
            tooltipDueTime = 0f;
        }
        else if (mouseInput && moved && (!tooltipStaysOnTarget || mouseHoverObject != first.hoverTarget))
        {
            if (tooltipDueTime != 0f)
                tooltipDueTime = Time.realtimeSinceStartup + tooltipWait;
            else
                HideTooltip();
        }

        if (mouseInput && !anyHeld && mouseHoverObject != null && mouseHoverObject != first.hoverTarget)
        {
            HideTooltip();
            SetHighlight(mouseHoverObject, false);
            mouseHoverObject = null;
        }

        if (mouseInput)
        {
            for (int i = 0; i < 3; ++i)
            {
                bool pressed = Input.GetMouseButtonDown(i);
                bool released = Input.GetMouseButtonUp(i);
                activePointer = mousePointers[i];
                activePointerId = -1 - i;
                if (pressed)
                    activePointer.pressCamera = activeCamera;
                else if (activePointer.pressTarget != null)
                    activeCamera = activePointer.pressCamera;
                AdvancePointer(pressed, released);
            }
            activePointer = null;
        }

        if (mouseInput && !anyHeld && mouseHoverObject != first.hoverTarget)
        {
            tooltipDueTime = Time.realtimeSinceStartup + tooltipWait;
            mouseHoverObject = first.hoverTarget;
            SetHighlight(mouseHoverObject, true);
        }
    }

    public void PollTouches()
    {
        for (int i = 0; i < Input.touchCount; ++i)
        {
            Touch touch = Input.GetTouch(i);
            activePointerId = multiTouch ? touch.fingerId : 1;
            activePointer = GetTouchPointer(activePointerId);

            bool pressed = touch.phase == TouchPhase.Began || activePointer.isNew;
            bool released = touch.phase == TouchPhase.Ended || touch.phase == TouchPhase.Canceled;
            activePointer.isNew = false;

            activePointer.frameDelta = pressed ? Vector2.zero : touch.position - activePointer.position;
            activePointer.position = touch.position;

            pointerTarget = TargetAt(activePointer.position);
            activePointer.hoverTarget = pointerTarget;
            lastPointerPosition = activePointer.position;

            if (!pressed && activePointer.pressTarget != null)
                activeCamera = activePointer.pressCamera;
            else if (pressed)
                activePointer.pressCamera = activeCamera;

            if (touch.tapCount > 1)
                activePointer.lastClickTime = Time.realtimeSinceStartup;

            AdvancePointer(pressed, released);
            if (released)
                ReleaseTouchPointer(activePointerId);
            activePointer = null;

            if (!multiTouch)
                break;
        }
    }

    public void PollKeysAndController()
    {
        activePointerId = -100;
        activePointer = keyPointer;
        textInputFocused = focusedObject != null && focusedObject.GetComponent<UITextEntry>() != null;

        bool down = (confirmKey != KeyCode.None && Input.GetKeyDown(confirmKey)) || (confirmKeyAlt != KeyCode.None && Input.GetKeyDown(confirmKeyAlt));
        bool up = (confirmKey != KeyCode.None && Input.GetKeyUp(confirmKey)) || (confirmKeyAlt != KeyCode.None && Input.GetKeyUp(confirmKeyAlt));
        if (down || up)
        {
            keyPointer.hoverTarget = focusedObject;
            AdvancePointer(down, up);
            keyPointer.hoverTarget = null;
        }

        int vertical = 0;
        int horizontal = 0;
        if (keyboardInput)
        {
            if (textInputFocused)
            {
                vertical += ReadKeyPair(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal += ReadKeyPair(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical += ReadKeyQuad(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal += ReadKeyQuad(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (controllerInput)
        {
            if (!string.IsNullOrEmpty(navigationVerticalAxis))
                vertical += ReadAxisStep(navigationVerticalAxis);
            if (!string.IsNullOrEmpty(navigationHorizontalAxis))
                horizontal += ReadAxisStep(navigationHorizontalAxis);
        }

        if (vertical > 0)
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.UpArrow);
        if (vertical < 0)
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.DownArrow);
        if (horizontal > 0)
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.RightArrow);
        if (horizontal < 0)
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.LeftArrow);
        if (keyboardInput && Input.GetKeyDown(KeyCode.Tab))
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.Tab);
        if (backKey != KeyCode.None && Input.GetKeyDown(backKey))
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.Escape);
        if (backKeyAlt != KeyCode.None && Input.GetKeyDown(backKeyAlt))
            SendUiMessage(focusedObject, UIEventNames.Key, KeyCode.Escape);
        activePointer = null;
    }

    public static int ReadKeyPair(KeyCode upKey, KeyCode downKey)
    {
        if (Input.GetKeyDown(upKey))
            return 1;
        if (Input.GetKeyDown(downKey))
            return -1;
        return 0;
    }

    public static int ReadKeyQuad(KeyCode upKey1, KeyCode upKey2, KeyCode downKey1, KeyCode downKey2)
    {
        if (Input.GetKeyDown(upKey1) || Input.GetKeyDown(upKey2))
            return 1;
        if (Input.GetKeyDown(downKey1) || Input.GetKeyDown(downKey2))
            return -1;
        return 0;
    }

    public static int ReadAxisStep(string axisName)
    {
        float now = Time.realtimeSinceStartup;
        if (nextAxisStepTime < now)
        {
            float v = Input.GetAxis(axisName);
            if (v > 0.75f)
            {
                nextAxisStepTime = now + 0.25f;
                return 1;
            }
            if (v < -0.75f)
            {
                nextAxisStepTime = now + 0.25f;
                return -1;
            }
        }
        return 0;
    }

    public void AdvancePointer(bool pressed, bool released)
    {
        MouseOrTouch p = activePointer;
        if (p == null)
            return;
        bool isMouse = p == mousePointers[0] || p == mousePointers[1] || p == mousePointers[2];
        float dragDistance = isMouse ? mouseDragDistance : touchDragDistance;
        float clickDistance = isMouse ? mouseClickDistance : touchClickDistance;

        if (pressed)
        {
            HideTooltip();
            p.pressActive = true;
            SendUiMessage(p.pressTarget, UIEventNames.Press, false);
            p.pressTarget = p.hoverTarget;
            p.dragTarget = p.hoverTarget;
            p.clickPolicy = isMouse ? ClickPolicy.UnlessDragged : ClickPolicy.Always;
            p.accumulatedDelta = Vector2.zero;
            p.dragActive = false;
            SendUiMessage(p.pressTarget, UIEventNames.Press, true);
            if (p.pressTarget != focusedObject)
            {
                HideTooltip();
                focusedObject = null;
            }
        }
        else
        {
            if (p.clickPolicy != ClickPolicy.Never && !pressStaysOnTarget && !released && p.pressActive && p.pressTarget != pointerTarget)
            {
                dragMessageInProgress = true;
                SendUiMessage(p.pressTarget, UIEventNames.Press, false);
                p.pressTarget = pointerTarget;
                SendUiMessage(p.pressTarget, UIEventNames.Press, true);
                dragMessageInProgress = false;
            }

            if (p.pressTarget != null && p.frameDelta.magnitude != 0f)
            {
                p.accumulatedDelta += p.frameDelta;
                float m = p.accumulatedDelta.magnitude;
                if (!p.dragActive && m > dragDistance)
                {
                    p.dragActive = true;
                    p.frameDelta = p.accumulatedDelta;
                }
                if (p.dragActive)
                {
                    HideTooltip();
                    bool wasNever = p.clickPolicy == ClickPolicy.Never;
                    dragMessageInProgress = true;
                    SendUiMessage(p.dragTarget, UIEventNames.Drag, p.frameDelta);
                    dragMessageInProgress = false;
                    if (wasNever || (p.clickPolicy == ClickPolicy.UnlessDragged && m > clickDistance))
                        p.clickPolicy = ClickPolicy.Never;
                }
            }
        }

        if (released)
        {
            p.pressActive = false;
            HideTooltip();
            if (p.pressTarget != null)
            {
                SendUiMessage(p.pressTarget, UIEventNames.Press, false);
                if (mouseInput && p.pressTarget == mouseHoverObject)
                    SendUiMessage(p.pressTarget, UIEventNames.Hover, true);

                if (p.dragTarget == p.hoverTarget || (p.clickPolicy != ClickPolicy.Never && p.accumulatedDelta.magnitude < dragDistance))
                {
                    if (p.pressTarget != focusedObject)
                    {
                        mFocusedObject = p.pressTarget;
                        SendUiMessage(p.pressTarget, UIEventNames.Select, true);
                    }
                    if (p.clickPolicy != ClickPolicy.Never)
                    {
                        float t = Time.realtimeSinceStartup;
                        SendUiMessage(p.pressTarget, UIEventNames.Click, null);
                        // A pointer that never clicked before has no previous click to pair with.
                        if (p.lastClickTime != 0f && t < p.lastClickTime + 0.35f)
                            SendUiMessage(p.pressTarget, UIEventNames.DoubleClick, null);
                        p.lastClickTime = t;
                    }
                }
                else
                {
                    SendUiMessage(p.hoverTarget, UIEventNames.Drop, p.dragTarget);
                }
            }
            p.dragActive = false;
            p.pressTarget = null;
            p.dragTarget = null;
        }
    }
}
