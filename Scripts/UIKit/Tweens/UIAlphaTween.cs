using KestoEngine;

// Tweens the alpha of the object's panel or, without one, of the first widget on it or below it.
public class UIAlphaTween : UITweener
{
    UIWidget mWidget;
    UIWidgetPanel mPanel;
    public float startValue = 1f;
    public float endValue = 1f;

    void Awake()
    {
        mPanel = GetComponent<UIWidgetPanel>();
        if (mPanel == null)
            mWidget = GetComponentInChildren<UIWidget>();
    }

    public float currentValue
    {
        get
        {
            if (mWidget != null)
                return mWidget.alpha;
            return mPanel != null ? mPanel.alpha : 0f;
        }
        set
        {
            if (mWidget != null)
                mWidget.alpha = value;
            else if (mPanel != null)
                mPanel.alpha = value;
        }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = Mathf.Lerp(startValue, endValue, value);
    }

    public static UIAlphaTween StartOn(GameObject target, float duration, float alpha)
    {
        UIAlphaTween tween = StartOn<UIAlphaTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = alpha;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
