using KestoEngine;

// The defaults of the tween argument table and of the per-frame steps.
public static class TweenDefaults
{
    public static float duration;
    public static float startDelay;
    public static MotionTween.MaterialColorSlot colorSlot;
    public static MotionTween.EaseType easing;
    public static bool useLocal;
    public static Space coordFrame;
    public static bool unscaledTime;
    public static Color drawColor;
    public static float smoothingFactor;
    public static float defaultSmoothingTime;
    public static int fadeDepth;
    public static float leadFraction;
    public static Vector3 upDirection;

    static TweenDefaults()
    {
        duration = 1f;
        startDelay = 0f;
        colorSlot = (MotionTween.MaterialColorSlot)0;
        easing = MotionTween.EaseType.ExponentialOut;
        useLocal = false;
        coordFrame = Space.Self;
        unscaledTime = false;
        drawColor = Color.white;
        smoothingFactor = 0.05f;
        defaultSmoothingTime = 1f * smoothingFactor;
        fadeDepth = 999999;
        leadFraction = 0.05f;
        upDirection = new Vector3(0f, 1f, 0f);
    }
}
