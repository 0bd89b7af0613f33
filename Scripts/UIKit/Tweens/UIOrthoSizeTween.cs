using KestoEngine;

// Tweens the orthographicSize of the object's camera.
public class UIOrthoSizeTween : UITweener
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
        get { Camera c = targetCamera; return c != null ? c.orthographicSize : 0f; }
        set { Camera c = targetCamera; if (c != null) c.orthographicSize = value; }
    }

    protected override void ApplyFactor(float value, bool finished)
    {
        currentValue = startValue * (1f - value) + endValue * value;
    }

    public static UIOrthoSizeTween StartOn(GameObject target, float duration, float value)
    {
        UIOrthoSizeTween tween = StartOn<UIOrthoSizeTween>(target, duration);
        tween.startValue = tween.currentValue;
        tween.endValue = value;
        FinishAtOnceWhenEmpty(tween, duration);
        return tween;
    }
}
