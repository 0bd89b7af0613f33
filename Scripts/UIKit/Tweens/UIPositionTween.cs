using KestoEngine;

// Tweens the object's local position.
public class UIPositionTween : UITweener
{
    Transform mTransform;
    public Vector3 startValue = Vector3.zero;
    public Vector3 endValue = Vector3.zero;

    public Transform targetTransform
    {
        get
        {
            if (mTransform == null)
                mTransform = transform;
            return mTransform;
        }
    }

    public Vector3 currentValue
    {
        get { return targetTransform.localPosition; }
        set { targetTransform.localPosition = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIPositionTween StartOn(GameObject target, float duration, Vector3 position)
    {
        UIPositionTween tween = StartOn<UIPositionTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = position;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
