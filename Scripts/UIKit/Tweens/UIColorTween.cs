using KestoEngine;

// Tweens the colour of whichever of the object's widget, renderer material and light exist; a
// light is on exactly while its colour is brighter than black.
public class UIColorTween : UITweener
{
    UIWidget mWidget;
    Material mMaterial;
    Light mLight;
    public Color startValue = Color.white;
    public Color endValue = Color.white;

    void Awake()
    {
        mWidget = GetComponentInChildren<UIWidget>();
        Renderer r = renderer;
        if (r != null)
            mMaterial = r.material;
        mLight = light;
    }

    public Color currentValue
    {
        get
        {
            if (mWidget != null)
                return mWidget.color;
            if (mLight != null)
                return mLight.color;
            if (mMaterial != null)
                return mMaterial.color;
            return Color.black;
        }
        set
        {
            if (mWidget != null)
                mWidget.color = value;
            if (mMaterial != null)
                mMaterial.color = value;
            if (mLight != null)
            {
                mLight.color = value;
                mLight.enabled = value.r + value.g + value.b > 0.01f;
            }
        }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = Color.Lerp(startValue, endValue, value);
    }

    public static UIColorTween StartOn(GameObject target, float duration, Color color)
    {
        UIColorTween tween = StartOn<UIColorTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = color;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
