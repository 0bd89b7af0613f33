using KestoEngine;

// Tweens the fieldOfView of the object's camera.
public class UIFieldOfViewTween : UITweener
{
    Camera mCamera;
    public float startValue = 0f;
    public float endValue = 0f;

    public Camera targetCamera
    {
        get
        {
            if (mCamera == null)
                mCamera = camera;
            return mCamera;
        }
    }

    public float currentValue
    {
        get { Camera c = targetCamera; return c != null ? c.fieldOfView : 0f; }
        set { Camera c = targetCamera; if (c != null) c.fieldOfView = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIFieldOfViewTween StartOn(GameObject target, float duration, float value)
    {
        UIFieldOfViewTween tween = StartOn<UIFieldOfViewTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = value;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
