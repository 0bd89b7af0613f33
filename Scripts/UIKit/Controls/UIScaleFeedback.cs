using KestoEngine;

// Grows an element a little while hovered and by another factor while pressed, back at rest
// otherwise, through the kit's scale tween. Factors multiply the rest scale axis by axis.
public class UIScaleFeedback : MonoBehaviour
{
    public Transform feedbackTarget;
    public Vector3 hoverScale = new Vector3(1.1f, 1.1f, 1.1f);
    public Vector3 pressedScale = new Vector3(1.05f, 1.05f, 1.05f);
    public float duration = 0.2f;

    Vector3 restScale;
    bool started;
    bool highlighted;

    void Start()
    {
        if (started)
            return;
        started = true;
        if (feedbackTarget == null)
            feedbackTarget = transform;
        restScale = feedbackTarget.localScale;
    }

    void OnEnable()
    {
        if (started && highlighted)
            OnUiHover(UICamera.HasHighlight(gameObject));
    }

    void OnDisable()
    {
        if (!started || feedbackTarget == null)
            return;
        UIScaleTween tween = feedbackTarget.GetComponent<UIScaleTween>();
        if (tween == null)
            return;
        tween.currentValue = restScale;
        tween.enabled = false;
    }

    void TweenTo(Vector3 value)
    {
        // A target destroyed after the start leaves nothing to move.
        if (feedbackTarget == null)
            return;
        UIScaleTween tween = UIScaleTween.StartOn(feedbackTarget.gameObject, duration, value);
        tween.shape = UITweener.TweenShape.AccelerateDecelerate;
    }

    void OnUiPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isDown ? Vector3.Scale(restScale, pressedScale)
            : UICamera.HasHighlight(gameObject) ? Vector3.Scale(restScale, hoverScale) : restScale);
    }

    void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isOver ? Vector3.Scale(restScale, hoverScale) : restScale);
        highlighted = isOver;
    }
}
