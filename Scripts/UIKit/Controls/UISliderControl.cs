using KestoEngine;

// A value in 0..1 shown by a stretched fill (or a filled sprite's amount) and a thumb at its end;
// set by pointer or arrow keys, optionally in steps. Each change of the stepped value is sent as
// a message, then to the callback, while `current` names the slider.
public class UISliderControl : RealTimeBehaviour
{
    public enum Direction
    {
        Horizontal = 0,
        Vertical = 1,
    }

    public delegate void SliderValueChanged(float value);

    const int kKeyboardPointerId = -100;
    const float kZeroThreshold = 0.001f;

    public static UISliderControl current;

    public Transform fillTarget;
    public Transform thumb;
    public GameObject notifyTarget;
    public string notifyMessage = UIChoiceConstants.SliderChangedMessage;
    public SliderValueChanged onValueChanged;
    public Direction direction = Direction.Horizontal;
    public int stepCount = 0;
    [SerializeField] float storedValue = 1f;
    [SerializeField] Vector2 mFullExtent = Vector2.zero;
    public Vector2 areaCenter = Vector2.zero;

    BoxCollider boxCollider;
    Transform ownTransform;
    Transform fillTransform;
    UIWidget fillWidget;
    UISpriteWidget fillSprite;
    bool initialized;

    internal static void ResetState() { current = null; }

    public float value
    {
        get
        {
            if (stepCount > 1)
                return Mathf.Round(storedValue * (stepCount - 1)) / (stepCount - 1);
            return storedValue;
        }
        set { SetValue(value, false); }
    }

    public Vector2 fullExtent
    {
        get { return mFullExtent; }
        set
        {
            if (mFullExtent != value)
            {
                mFullExtent = value;
                RelayoutNow();
            }
        }
    }

    public void RelayoutNow() { SetValue(storedValue, true); }

    void Awake()
    {
        ownTransform = transform;
        boxCollider = collider as BoxCollider;
    }

    void Prepare()
    {
        initialized = true;
        if (fillTarget != null)
        {
            fillWidget = fillTarget.GetComponent<UIWidget>();
            fillSprite = fillWidget as UISpriteWidget;
            fillTransform = fillTarget.transform;
            Vector3 scale = fillTransform.localScale;
            if (mFullExtent == Vector2.zero)
                mFullExtent = new Vector2(scale.x, scale.y);
            if (areaCenter == Vector2.zero)
            {
                Vector3 pos = fillTransform.localPosition + scale * 0.5f;
                areaCenter = new Vector2(pos.x, pos.y);
            }
        }
        else if (boxCollider != null)
        {
            if (mFullExtent == Vector2.zero)
                mFullExtent = new Vector2(boxCollider.size.x, boxCollider.size.y);
            if (areaCenter == Vector2.zero)
                areaCenter = new Vector2(boxCollider.center.x, boxCollider.center.y);
        }
        else
        {
            Debug.LogWarning(UIChoiceConstants.SliderNothingToMeasureWarning, this);
        }
    }

    void Start()
    {
        Prepare();
        if (Application.isPlaying && thumb != null && thumb.collider != null)
        {
            UIEventCallbacks callbacks = UIEventCallbacks.For(thumb.gameObject);
            callbacks.onPressChanged += OnThumbPressed;
            callbacks.onDragged += OnThumbDragged;
        }
        SetValue(storedValue, true);
    }

    public void SetValue(float v, bool force)
    {
        if (!initialized)
            Prepare();
        // NaN (a pointer over a slider of no extent) would stick; it counts as 0.
        float x = float.IsNaN(v) ? 0f : Mathf.Clamp01(v);
        if (x < kZeroThreshold)
            x = 0f;
        float before = value;
        storedValue = x;
        float after = value;
        if (!force && before == after)
            return;

        Vector3 size = new Vector3(mFullExtent.x, mFullExtent.y, 0f);
        if (direction == Direction.Horizontal)
            size.x *= after;
        else
            size.y *= after;

        bool filled = fillSprite != null && fillSprite.type == UISpriteWidget.SpriteType.Filled;
        if (filled)
        {
            fillSprite.fillAmount = after;
        }
        else if (fillTarget != null)
        {
            fillTransform.localScale = size;
            if (fillWidget != null)
            {
                if (after > kZeroThreshold)
                {
                    fillWidget.enabled = true;
                    fillWidget.Invalidate();
                }
                else
                {
                    fillWidget.enabled = false;
                }
            }
        }

        if (thumb != null)
        {
            Vector3 pos = thumb.localPosition;
            if (filled)
            {
                if (fillSprite.fillDirection == UISpriteWidget.FillDirection.Horizontal)
                    pos.x = fillSprite.reverseFill ? mFullExtent.x - size.x : size.x;
                else if (fillSprite.fillDirection == UISpriteWidget.FillDirection.Vertical)
                    pos.y = fillSprite.reverseFill ? mFullExtent.y - size.y : size.y;
                else
                    Debug.LogWarning(UIChoiceConstants.SliderThumbDirectionWarning, this);
            }
            else if (direction == Direction.Horizontal)
            {
                pos.x = size.x;
            }
            else
            {
                pos.y = size.y;
            }
            thumb.localPosition = pos;
        }

        current = this;
        try
        {
            if (notifyTarget != null && !string.IsNullOrEmpty(notifyMessage) && Application.isPlaying)
                notifyTarget.SendMessage(notifyMessage, after, SendMessageOptions.DontRequireReceiver);
            if (onValueChanged != null)
                onValueChanged(after);
        }
        finally
        {
            current = null;
        }
    }

    void MoveToPointer()
    {
        if (boxCollider == null || UICamera.activeCamera == null || UICamera.activePointer == null)
            return;
        UICamera.activePointer.clickPolicy = UICamera.ClickPolicy.Never;
        Ray ray = UICamera.activeCamera.ScreenPointToRay(UICamera.activePointer.position);
        Plane plane = new Plane(ownTransform.rotation * new Vector3(0f, 0f, -1f), ownTransform.position);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return;
        Vector3 local = ownTransform.localPosition;
        Vector2 origin = new Vector2(local.x, local.y) + (areaCenter - mFullExtent * 0.5f);
        Vector2 offset = new Vector2(local.x, local.y) - origin;
        Vector3 cursor = ownTransform.InverseTransformPoint(ray.GetPoint(distance));
        Vector2 d = new Vector2(cursor.x, cursor.y) + offset;
        if (direction == Direction.Horizontal)
            SetValue(d.x / mFullExtent.x, false);
        else
            SetValue(d.y / mFullExtent.y, false);
    }

    void OnUiPress(bool pressed)
    {
        if (pressed && UICamera.activePointerId != kKeyboardPointerId)
            MoveToPointer();
    }

    void OnUiDrag(Vector2 delta) { MoveToPointer(); }

    void OnThumbPressed(GameObject go, bool pressed)
    {
        if (pressed)
            MoveToPointer();
    }

    void OnThumbDragged(GameObject go, Vector2 delta) { MoveToPointer(); }

    void OnUiKey(KeyCode key)
    {
        float step = stepCount > 1 ? 1f / (stepCount - 1) : 0.125f;
        if (direction == Direction.Horizontal)
        {
            if (key == KeyCode.LeftArrow)
                SetValue(storedValue - step, false);
            else if (key == KeyCode.RightArrow)
                SetValue(storedValue + step, false);
        }
        else
        {
            if (key == KeyCode.DownArrow)
                SetValue(storedValue - step, false);
            else if (key == KeyCode.UpArrow)
                SetValue(storedValue + step, false);
        }
    }
}
