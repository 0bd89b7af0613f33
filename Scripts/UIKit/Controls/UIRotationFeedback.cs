using KestoEngine;

// Turns an element a little while hovered and by other angles while pressed, back at rest
// otherwise, through the kit's rotation tween. Angles are Euler degrees, applied after the rest.
public class UIRotationFeedback : MonoBehaviour
{
    public Transform feedbackTarget;
    public Vector3 hoverAngles = Vector3.zero;
    public Vector3 pressedAngles = Vector3.zero;
    public float duration = 0.2f;

    Quaternion restRotation;
    bool started;
    bool highlighted;

    void Start()
    {
        if (started)
            return;
        started = true;
        if (feedbackTarget == null)
            feedbackTarget = transform;
        restRotation = feedbackTarget.localRotation;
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
        UIRotationTween tween = feedbackTarget.GetComponent<UIRotationTween>();
        if (tween == null)
            return;
        tween.currentValue = restRotation;
        tween.enabled = false;
    }

    void TweenTo(Quaternion value)
    {
        // A target destroyed after the start leaves nothing to move.
        if (feedbackTarget == null)
            return;
        UIRotationTween tween = UIRotationTween.StartOn(feedbackTarget.gameObject, duration, value);
        tween.shape = UITweener.TweenShape.AccelerateDecelerate;
    }

    void OnUiPress(bool isDown)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isDown ? restRotation * Quaternion.Euler(pressedAngles)
            : UICamera.HasHighlight(gameObject) ? restRotation * Quaternion.Euler(hoverAngles) : restRotation);
    }

    void OnUiHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!started)
            Start();
        TweenTo(isOver ? restRotation * Quaternion.Euler(hoverAngles) : restRotation);
        highlighted = isOver;
    }
}
