using KestoEngine;

// A hover tint whose enabled state lives in its object's collider: a button that takes no hits
// shows its inactive colour and ignores hover and press.
public class UIButtonControl : UIHoverTint
{
    public Color inactiveColor = Color.grey;

    public bool interactive
    {
        get
        {
            Collider c = collider;
            return c != null && c.enabled;
        }
        set
        {
            Collider c = collider;
            if (c == null || c.enabled == value)
                return;
            c.enabled = value;
            FadeToState(value, false);
        }
    }

    protected override void OnEnable()
    {
        if (interactive)
            base.OnEnable();
        else
            FadeToState(false, true);
    }

    public override void OnUiHover(bool isOver)
    {
        if (interactive)
            base.OnUiHover(isOver);
    }

    public override void OnUiPress(bool isDown)
    {
        if (interactive)
            base.OnUiPress(isDown);
    }

    public void FadeToState(bool lookEnabled, bool instant)
    {
        if (tintTarget == null)
            return;
        if (!started)
        {
            started = true;
            CaptureBaseColor();
        }
        Color colour = lookEnabled ? baseColor : inactiveColor;
        UIColorTween tween = UIColorTween.StartOn(tintTarget, 0.15f, colour);
        if (instant && tween != null)
        {
            tween.currentValue = colour;
            tween.enabled = false;
        }
    }
}
