using KestoEngine;

// Tweens the object's place, turn and size toward another transform's, from a start transform or
// from where the object was at the first step (captured once).
public class UITransformTween : UITweener
{
    public Transform startTransform;
    public Transform endTransform;
    Transform mTransform;
    public bool reparentAtEnd = false;
    Vector3 mCapturedPosition;
    Quaternion mCapturedRotation;
    Vector3 mCapturedScale;

    protected override void ApplyFactor(float value, bool finished)
    {
        if (endTransform == null)
            return;
        if (mTransform == null)
        {
            mTransform = transform;
            mCapturedPosition = mTransform.position;
            mCapturedRotation = mTransform.rotation;
            mCapturedScale = mTransform.localScale;
        }
        Vector3 fromPosition = mCapturedPosition;
        Quaternion fromRotation = mCapturedRotation;
        Vector3 fromScale = mCapturedScale;
        if (startTransform != null)
        {
            fromPosition = startTransform.position;
            fromRotation = startTransform.rotation;
            fromScale = startTransform.localScale;
        }
        mTransform.position = fromPosition * (1f - value) + endTransform.position * value;
        mTransform.localScale = fromScale * (1f - value) + endTransform.localScale * value;
        mTransform.rotation = Quaternion.Slerp(fromRotation, endTransform.rotation, value);
        if (reparentAtEnd && finished)
            mTransform.parent = endTransform;
    }

    public static UITransformTween StartOn(GameObject target, float duration, Transform from, Transform to)
    {
        UITransformTween tween = StartOn<UITransformTween>(target, duration);
        tween.startTransform = from;
        tween.endTransform = to;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }

    public static UITransformTween StartOn(GameObject target, float duration, Transform to)
    {
        return StartOn(target, duration, null, to);
    }
}
