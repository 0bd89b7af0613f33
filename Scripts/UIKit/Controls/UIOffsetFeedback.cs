using KestoEngine;

// Moves an element a little while hovered and by another amount while pressed, back at rest
// otherwise, through the kit's position tween.
public class UIOffsetFeedback : MonoBehaviour
{
    public Transform feedbackTarget;
    public Vector3 hoverOffset = Vector3.zero;
    public Vector3 pressedOffset = new Vector3(2f, -2f, 0f);
    public float duration = 0.2f;

    Vector3 restPosition;
    bool started;
    bool highlighted;

    void Start()
    {
        if (started)
            return;
        started = true;
        if (feedbackTarget == null)
            feedbackTarget = transform;
        restPosition = feedbackTarget.localPosition;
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
        UIPositionTween tween = feedbackTarget.GetComponent<UIPositionTween>();
        if (tween == null)
            return;
        tween.currentValue = restPosition;
        tween.enabled = false;
    }

    void TweenTo(Vector3 value)
    {
        // A target destroyed after the start leaves nothing to move.
        if (feedbackTarget == null)
            return;
        UIPositionTween tween = UIPositionTween.StartOn(feedbackTarget.gameObject, duration, value);
        tween.shape = UITweener.TweenShape.AccelerateDecelerate;
    }

    void OnUiPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isDown ? restPosition + pressedOffset
            : UICamera.HasHighlight(gameObject) ? restPosition + hoverOffset : restPosition);
    }

    void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isOver ? restPosition + hoverOffset : restPosition);
        highlighted = isOver;
    }
}
