using KestoEngine;

// Tweens the object's local rotation between two sets of Euler angles.
public class UIRotationTween : UITweener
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

    public Quaternion currentValue
    {
        get { return targetTransform.localRotation; }
        set { targetTransform.localRotation = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = Quaternion.Slerp(Quaternion.Euler(startValue), Quaternion.Euler(endValue), value);
    }

    public static UIRotationTween StartOn(GameObject target, float duration, Quaternion rotation)
    {
        UIRotationTween tween = StartOn<UIRotationTween>(target, duration);
        tween.startValue = tween.currentValue.eulerAngles;
        tween.endValue = rotation.eulerAngles;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
