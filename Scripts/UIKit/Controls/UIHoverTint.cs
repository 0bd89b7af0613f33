using KestoEngine;

// Fades an element to a hover colour while the pointer is over it, to a pressed colour while it
// is pressed, and back to the colour it had at start. The element is a widget, a renderer's
// material or a light.
public class UIHoverTint : MonoBehaviour
{
    public const string NoColourSourceWarning = " has nothing to tint: no widget, renderer or light";

    public GameObject tintTarget;
    public Color hoverColor = new Color(0.6f, 1f, 0.2f, 1f);
    public Color pressedColor = Color.grey;
    public float duration = 0.2f;

    Color mBaseColor;
    protected bool started;
    bool highlighted;

    public Color baseColor
    {
        get
        {
            if (!started)
                CaptureBaseColor();
            return mBaseColor;
        }
        set { mBaseColor = value; }
    }

    void Start()
    {
        if (started)
            return;
        CaptureBaseColor();
        started = true;
    }

    protected virtual void OnEnable()
    {
        if (started && highlighted)
            OnUiHover(UICamera.HasHighlight(gameObject));
    }

    void OnDisable()
    {
        if (!started || tintTarget == null)
            return;
        UIColorTween tween = tintTarget.GetComponent<UIColorTween>();
        if (tween == null)
            return;
        tween.currentValue = mBaseColor;
        tween.enabled = false;
    }

    protected void CaptureBaseColor()
    {
        if (tintTarget == null)
            tintTarget = gameObject;
        UIWidget widget = tintTarget.GetComponent<UIWidget>();
        Renderer ren;
        Light lamp;
        if (widget != null)
            mBaseColor = widget.color;
        else if ((ren = tintTarget.renderer) != null)
            mBaseColor = ren.material.color;
        else if ((lamp = tintTarget.light) != null)
            mBaseColor = lamp.color;
        else
        {
            Debug.LogWarning(UITools.HierarchyPath(gameObject) + NoColourSourceWarning, this);
            enabled = false;
        }
        OnEnable();
    }

    public virtual void OnUiPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        if (tintTarget == null)
            return;
        Color colour = isDown ? pressedColor : (UICamera.HasHighlight(gameObject) ? hoverColor : mBaseColor);
        UIColorTween.StartOn(tintTarget, duration, colour);
    }

    public virtual void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        if (tintTarget != null)
            UIColorTween.StartOn(tintTarget, duration, isOver ? hoverColor : mBaseColor);
        highlighted = isOver;
    }
}
