using System;
using KestoEngine;

// Ease curves: each takes start s, end e and fraction t and returns the eased value. Arithmetic
// is single precision; a rewritten fraction is stored in a float before use. Nothing is clamped
// unless said, so fractions outside 0..1 extrapolate.
public partial class MotionTween
{
    public enum EaseType
    {
        QuadraticIn = 0,
        QuadraticOut = 1,
        QuadraticInOut = 2,
        CubicIn = 3,
        CubicOut = 4,
        CubicInOut = 5,
        QuarticIn = 6,
        QuarticOut = 7,
        QuarticInOut = 8,
        QuinticIn = 9,
        QuinticOut = 10,
        QuinticInOut = 11,
        SineIn = 12,
        SineOut = 13,
        SineInOut = 14,
        ExponentialIn = 15,
        ExponentialOut = 16,
        ExponentialInOut = 17,
        CircularIn = 18,
        CircularOut = 19,
        CircularInOut = 20,
        Linear = 21,
        Spring = 22,
        BounceIn = 23,
        BounceOut = 24,
        BounceInOut = 25,
        BackIn = 26,
        BackOut = 27,
        BackInOut = 28,
        ElasticIn = 29,
        ElasticOut = 30,
        ElasticInOut = 31,
        Punch = 32,
    }

    const float kHalfPi = 1.5707963705062866f;
    const float kPi = 3.1415927410125732f;
    const float kTwoPi = 6.2831854820251465f;
    const float kBack = 1.70158f;
    const float kBackInOutScale = 1.525f;
    const float kElasticPeriod = 0.3f;

    // Sets easeFunction from easing; Punch and values outside the curves leave it unchanged.
    public void PickEaseFunction()
    {
        Func<float, float, float, float> curve = EaseFunctionFor(easing);
        if (curve != null)
            easeFunction = curve;
    }

    public static Func<float, float, float, float> EaseFunctionFor(EaseType type)
    {
        switch (type)
        {
        case EaseType.QuadraticIn: return QuadraticIn;
        case EaseType.QuadraticOut: return QuadraticOut;
        case EaseType.QuadraticInOut: return QuadraticInOut;
        case EaseType.CubicIn: return CubicIn;
        case EaseType.CubicOut: return CubicOut;
        case EaseType.CubicInOut: return CubicInOut;
        case EaseType.QuarticIn: return QuarticIn;
        case EaseType.QuarticOut: return QuarticOut;
        case EaseType.QuarticInOut: return QuarticInOut;
        case EaseType.QuinticIn: return QuinticIn;
        case EaseType.QuinticOut: return QuinticOut;
        case EaseType.QuinticInOut: return QuinticInOut;
        case EaseType.SineIn: return SineIn;
        case EaseType.SineOut: return SineOut;
        case EaseType.SineInOut: return SineInOut;
        case EaseType.ExponentialIn: return ExponentialIn;
        case EaseType.ExponentialOut: return ExponentialOut;
        case EaseType.ExponentialInOut: return ExponentialInOut;
        case EaseType.CircularIn: return CircularIn;
        case EaseType.CircularOut: return CircularOut;
        case EaseType.CircularInOut: return CircularInOut;
        case EaseType.Linear: return Linear;
        case EaseType.Spring: return Spring;
        case EaseType.BounceIn: return BounceIn;
        case EaseType.BounceOut: return BounceOut;
        case EaseType.BounceInOut: return BounceInOut;
        case EaseType.BackIn: return BackIn;
        case EaseType.BackOut: return BackOut;
        case EaseType.BackInOut: return BackInOut;
        case EaseType.ElasticIn: return ElasticIn;
        case EaseType.ElasticOut: return ElasticOut;
        case EaseType.ElasticInOut: return ElasticInOut;
        default: return null;
        }
    }

    static float F(double value) { return (float)value; }

    public static float QuadraticIn(float s, float e, float t)
    {
        float c = e - s;
        return c * t * t + s;
    }

    public static float QuadraticOut(float s, float e, float t)
    {
        float c = e - s;
        return -c * t * (t - 2f) + s;
    }

    public static float QuadraticInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * t * t + s;
        t = t - 1f;
        return -c / 2f * (t * (t - 2f) - 1f) + s;
    }

    public static float CubicIn(float s, float e, float t)
    {
        float c = e - s;
        return c * t * t * t + s;
    }

    public static float CubicOut(float s, float e, float t)
    {
        float c = e - s;
        t = t - 1f;
        return c * (t * t * t + 1f) + s;
    }

    public static float CubicInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * t * t * t + s;
        t = t - 2f;
        return c / 2f * (t * t * t + 2f) + s;
    }

    public static float QuarticIn(float s, float e, float t)
    {
        float c = e - s;
        return c * t * t * t * t + s;
    }

    public static float QuarticOut(float s, float e, float t)
    {
        float c = e - s;
        t = t - 1f;
        return -c * (t * t * t * t - 1f) + s;
    }

    public static float QuarticInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * t * t * t * t + s;
        t = t - 2f;
        return -c / 2f * (t * t * t * t - 2f) + s;
    }

    public static float QuinticIn(float s, float e, float t)
    {
        float c = e - s;
        return c * t * t * t * t * t + s;
    }

    public static float QuinticOut(float s, float e, float t)
    {
        float c = e - s;
        t = t - 1f;
        return c * (t * t * t * t * t + 1f) + s;
    }

    public static float QuinticInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * t * t * t * t * t + s;
        t = t - 2f;
        return c / 2f * (t * t * t * t * t + 2f) + s;
    }

    public static float SineIn(float s, float e, float t)
    {
        float c = e - s;
        return -c * Mathf.Cos(t * kHalfPi) + c + s;
    }

    public static float SineOut(float s, float e, float t)
    {
        float c = e - s;
        return c * Mathf.Sin(t * kHalfPi) + s;
    }

    public static float SineInOut(float s, float e, float t)
    {
        float c = e - s;
        return -c / 2f * (Mathf.Cos(kPi * t) - 1f) + s;
    }

    public static float ExponentialIn(float s, float e, float t)
    {
        float c = e - s;
        return c * F(Math.Pow(2.0, 10f * (t - 1f))) + s;
    }

    public static float ExponentialOut(float s, float e, float t)
    {
        float c = e - s;
        return c * (-F(Math.Pow(2.0, -10f * t)) + 1f) + s;
    }

    public static float ExponentialInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * F(Math.Pow(2.0, 10f * (t - 1f))) + s;
        t = t - 1f;
        return c / 2f * (-F(Math.Pow(2.0, -10f * t)) + 2f) + s;
    }

    public static float CircularIn(float s, float e, float t)
    {
        float c = e - s;
        return -c * (F(Math.Sqrt(1f - t * t)) - 1f) + s;
    }

    public static float CircularOut(float s, float e, float t)
    {
        float c = e - s;
        t = t - 1f;
        return c * F(Math.Sqrt(1f - t * t)) + s;
    }

    public static float CircularInOut(float s, float e, float t)
    {
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return -c / 2f * (F(Math.Sqrt(1f - t * t)) - 1f) + s;
        t = t - 2f;
        return c / 2f * (F(Math.Sqrt(1f - t * t)) + 1f) + s;
    }

    public static float Linear(float s, float e, float t)
    {
        return Mathf.Lerp(s, e, t);
    }

    public static float Spring(float s, float e, float t)
    {
        t = Mathf.Clamp01(t);
        t = (Mathf.Sin(t * kPi * (0.2f + 2.5f * t * t * t)) * F(Math.Pow(1f - t, 2.2f)) + t) * (1f + 1.2f * (1f - t));
        return s + (e - s) * t;
    }

    public static float BounceIn(float s, float e, float t)
    {
        float c = e - s;
        return c - BounceOut(0f, c, 1f - t) + s;
    }

    public static float BounceOut(float s, float e, float t)
    {
        float c = e - s;
        if (t < 1f / 2.75f)
            return c * (7.5625f * t * t) + s;
        if (t < 2f / 2.75f)
        {
            t = t - 1.5f / 2.75f;
            return c * (7.5625f * t * t + 0.75f) + s;
        }
        if (t < 2.5 / 2.75)
        {
            t = t - 2.25f / 2.75f;
            return c * (7.5625f * t * t + 0.9375f) + s;
        }
        t = t - 2.625f / 2.75f;
        return c * (7.5625f * t * t + 0.984375f) + s;
    }

    public static float BounceInOut(float s, float e, float t)
    {
        float c = e - s;
        if (t < 0.5f)
            return BounceIn(0f, c, t * 2f) * 0.5f + s;
        return BounceOut(0f, c, t * 2f - 1f) * 0.5f + c * 0.5f + s;
    }

    public static float BackIn(float s, float e, float t)
    {
        float c = e - s;
        return c * t * t * ((kBack + 1f) * t - kBack) + s;
    }

    public static float BackOut(float s, float e, float t)
    {
        float c = e - s;
        t = t - 1f;
        return c * (t * t * ((kBack + 1f) * t + kBack) + 1f) + s;
    }

    public static float BackInOut(float s, float e, float t)
    {
        float k = kBack * kBackInOutScale;
        float c = e - s;
        t = t * 2f;
        if (t < 1f)
            return c / 2f * (t * t * ((k + 1f) * t - k)) + s;
        t = t - 2f;
        return c / 2f * (t * t * ((k + 1f) * t + k) + 2f) + s;
    }

    public static float ElasticIn(float s, float e, float t)
    {
        float c = e - s;
        if (t == 0f)
            return s;
        if (t == 1f)
            return s + c;
        float p = kElasticPeriod;
        float a = c;
        float shift = p / 4f;
        t = t - 1f;
        return -(a * F(Math.Pow(2.0, 10f * t)) * Mathf.Sin((t - shift) * kTwoPi / p)) + s;
    }

    public static float ElasticOut(float s, float e, float t)
    {
        float c = e - s;
        if (t == 0f)
            return s;
        if (t == 1f)
            return s + c;
        float p = kElasticPeriod;
        float a = c;
        float shift = p / 4f;
        return a * F(Math.Pow(2.0, -10f * t)) * Mathf.Sin((t - shift) * kTwoPi / p) + c + s;
    }

    public static float ElasticInOut(float s, float e, float t)
    {
        float c = e - s;
        if (t == 0f)
            return s;
        t = t * 2f;
        if (t == 2f)
            return s + c;
        float p = kElasticPeriod;
        float a = c;
        float shift = p / 4f;
        if (t < 1f)
        {
            t = t - 1f;
            return -0.5f * (a * F(Math.Pow(2.0, 10f * t)) * Mathf.Sin((t - shift) * kTwoPi / p)) + s;
        }
        t = t - 1f;
        return a * F(Math.Pow(2.0, -10f * t)) * Mathf.Sin((t - shift) * kTwoPi / p) * 0.5f + c + s;
    }

    // Circular interpolation of angles in degrees the shorter way round (half a turn exactly
    // is not shortened).
    public static float AngleLerp(float start, float end, float t)
    {
        const float min = 0f;
        const float max = 360f;
        float half = Mathf.Abs((max - min) * 0.5f);
        if (end - start < -half)
            return start + ((max - start) + end) * t;
        if (end - start > half)
            return start - ((max - end) + start) * t;
        return start + (end - start) * t;
    }

    // A decaying oscillation of period 0.3 in t, 0 at both ends.
    public static float PunchCurve(float amplitude, float t)
    {
        if (t == 0f || t == 1f)
            return 0f;
        const float period = 0.3f;
        return amplitude * F(Math.Pow(2.0, -10f * t)) * Mathf.Sin(t * kTwoPi / period);
    }
}
