using KestoEngine;

// Tweens the object's local scale; with refreshLayout it asks the table above it to lay its
// children out again after every step.
public class UIScaleTween : UITweener
{
    Transform mTransform;
    public UITableLayout layoutTable;
    public Vector3 startValue = Vector3.one;
    public Vector3 endValue = Vector3.one;
    public bool refreshLayout = false;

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
        get { return targetTransform.localScale; }
        set { targetTransform.localScale = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = startValue * (1f - value) + endValue * value;
        if (!refreshLayout)
            return;
        if (layoutTable == null)
        {
            layoutTable = UITools.FindUpwards<UITableLayout>(gameObject);
            if (layoutTable == null)
            {
                refreshLayout = false;
                return;
            }
        }
        layoutTable.pendingLayout = true;
    }

    public static UIScaleTween StartOn(GameObject target, float duration, Vector3 scale)
    {
        UIScaleTween tween = StartOn<UIScaleTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = scale;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
