using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class TweenEaseCurveTests
    {
        // The curves in double precision, from their formulas.
        static double Reference(int curve, double s, double e, double t)
        {
            double c = e - s;
            const double k = 1.70158;
            switch (curve)
            {
            case 0: return s + c * t * t;
            case 1: return s - c * t * (t - 2);
            case 2: t *= 2; if (t < 1) return s + c / 2 * t * t; t -= 1; return s - c / 2 * (t * (t - 2) - 1);
            case 3: return s + c * t * t * t;
            case 4: t -= 1; return s + c * (t * t * t + 1);
            case 5: t *= 2; if (t < 1) return s + c / 2 * t * t * t; t -= 2; return s + c / 2 * (t * t * t + 2);
            case 6: return s + c * Math.Pow(t, 4);
            case 7: t -= 1; return s - c * (Math.Pow(t, 4) - 1);
            case 8: t *= 2; if (t < 1) return s + c / 2 * Math.Pow(t, 4); t -= 2; return s - c / 2 * (Math.Pow(t, 4) - 2);
            case 9: return s + c * Math.Pow(t, 5);
            case 10: t -= 1; return s + c * (Math.Pow(t, 5) + 1);
            case 11: t *= 2; if (t < 1) return s + c / 2 * Math.Pow(t, 5); t -= 2; return s + c / 2 * (Math.Pow(t, 5) + 2);
            case 12: return s + c - c * Math.Cos(t * Math.PI / 2);
            case 13: return s + c * Math.Sin(t * Math.PI / 2);
            case 14: return s - c / 2 * (Math.Cos(Math.PI * t) - 1);
            case 15: return s + c * Math.Pow(2, 10 * (t - 1));
            case 16: return s + c * (1 - Math.Pow(2, -10 * t));
            case 17: t *= 2; if (t < 1) return s + c / 2 * Math.Pow(2, 10 * (t - 1)); t -= 1; return s + c / 2 * (2 - Math.Pow(2, -10 * t));
            case 18: return s - c * (Math.Sqrt(1 - t * t) - 1);
            case 19: t -= 1; return s + c * Math.Sqrt(1 - t * t);
            case 20: t *= 2; if (t < 1) return s - c / 2 * (Math.Sqrt(1 - t * t) - 1); t -= 2; return s + c / 2 * (Math.Sqrt(1 - t * t) + 1);
            case 21: return s + c * Math.Min(1, Math.Max(0, t));
            case 22:
                t = Math.Min(1, Math.Max(0, t));
                t = (Math.Sin(t * Math.PI * (0.2 + 2.5 * t * t * t)) * Math.Pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
                return s + c * t;
            case 23: return s + c - Bounce(0, c, 1 - t);
            case 24: return Bounce(s, c, t);
            case 25: return t < 0.5 ? s + 0.5 * (c - Bounce(0, c, 1 - 2 * t)) : s + 0.5 * c + 0.5 * Bounce(0, c, 2 * t - 1);
            case 26: return s + c * t * t * ((k + 1) * t - k);
            case 27: t -= 1; return s + c * (t * t * ((k + 1) * t + k) + 1);
            case 28:
            {
                double k2 = k * 1.525;
                t *= 2;
                if (t < 1) return s + c / 2 * t * t * ((k2 + 1) * t - k2);
                t -= 2;
                return s + c / 2 * (t * t * ((k2 + 1) * t + k2) + 2);
            }
            case 29: if (t == 0) return s; if (t == 1) return s + c; t -= 1; return s - c * Math.Pow(2, 10 * t) * Math.Sin((t - 0.075) * 2 * Math.PI / 0.3);
            case 30: if (t == 0) return s; if (t == 1) return s + c; return s + c + c * Math.Pow(2, -10 * t) * Math.Sin((t - 0.075) * 2 * Math.PI / 0.3);
            case 31:
                if (t == 0) return s;
                t *= 2;
                if (t == 2) return s + c;
                t -= 1;
                if (t < 0) return s - 0.5 * c * Math.Pow(2, 10 * t) * Math.Sin((t - 0.075) * 2 * Math.PI / 0.3);
                return s + c + 0.5 * c * Math.Pow(2, -10 * t) * Math.Sin((t - 0.075) * 2 * Math.PI / 0.3);
            }
            throw new ArgumentException("curve " + curve);
        }

        static double Bounce(double s, double c, double t)
        {
            if (t < 1 / 2.75) return s + c * 7.5625 * t * t;
            if (t < 2 / 2.75) { t -= 1.5 / 2.75; return s + c * (7.5625 * t * t + 0.75); }
            if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return s + c * (7.5625 * t * t + 0.9375); }
            t -= 2.625 / 2.75;
            return s + c * (7.5625 * t * t + 0.984375);
        }

        public static void TestEveryCurveFollowsItsFormula()
        {
            float[] fractions = { 0f, 0.05f, 0.1f, 0.2f, 0.3f, 0.37f, 0.5f, 0.6f, 0.75f, 0.85f, 0.95f, 1f };
            for (int curve = 0; curve < 32; ++curve)
            {
                Func<float, float, float, float> f = MotionTween.EaseFunctionFor((MotionTween.EaseType)curve);
                Check.True(f != null, "curve " + curve);
                foreach (float t in fractions)
                {
                    double expected = Reference(curve, 2.0, -3.0, t);
                    Check.Near(expected, f(2f, -3f, t), 2e-5, (MotionTween.EaseType)curve + " at " + t);
                }
            }
            Check.True(MotionTween.EaseFunctionFor(MotionTween.EaseType.Punch) == null, "Punch has no curve");
            Check.True(MotionTween.EaseFunctionFor((MotionTween.EaseType)33) == null);
            Check.True(MotionTween.EaseFunctionFor((MotionTween.EaseType)(-1)) == null);
        }

        public static void TestCurvesOutsideTheUnitFraction()
        {
            float overshoot = 1.5f;
            Check.Same(5f, MotionTween.Linear(1f, 5f, overshoot), "Linear clamps");
            Check.Same(1f, MotionTween.Linear(1f, 5f, -overshoot));
            Check.Same(1f + 2.25f * 4f, MotionTween.QuadraticIn(1f, 5f, overshoot), "QuadraticIn does not");
            float beyond = 1.3f;
            Check.Same(5f, MotionTween.Spring(1f, 5f, beyond), "Spring clamps first");
            Check.True(MotionTween.BackIn(0f, 1f, 0.2f) < 0f, "BackIn dips below the start");
            Check.True(MotionTween.BackOut(0f, 1f, 0.8f) > 1f, "BackOut overshoots the end");
        }

        public static void TestValuesThePartsPin()
        {
            float zero = 0f, one = 1f;
            Check.Same(2f + 1024f / 1024f, MotionTween.ExponentialIn(2f, 1026f, zero), "c / 1024 at 0");
            Check.Same(0f + 1024f * (1f - 1f / 1024f), MotionTween.ExponentialOut(0f, 1024f, one));
            Check.Near(1.0, MotionTween.BounceOut(0f, 1f, one), 1e-6);
            foreach (MotionTween.EaseType elastic in new[] { MotionTween.EaseType.ElasticIn, MotionTween.EaseType.ElasticOut, MotionTween.EaseType.ElasticInOut })
            {
                Func<float, float, float, float> f = MotionTween.EaseFunctionFor(elastic);
                Check.Same(3f, f(3f, 8f, zero), elastic + " at 0");
                Check.Same(8f, f(3f, 8f, one), elastic + " at 1");
            }
            float half = 0.5f;
            Check.Same(1.5f, MotionTween.Linear(1f, 2f, half));
        }

        public static void TestAngleLerpTakesTheShorterWay()
        {
            float one = 1f;
            Check.Same(370f, MotionTween.AngleLerp(350f, 10f, one));
            Check.Same(-10f, MotionTween.AngleLerp(10f, 350f, one));
            Check.Same(180f, MotionTween.AngleLerp(0f, 180f, one), "half a turn is kept");
            Check.Same(0f, MotionTween.AngleLerp(180f, 0f, one), "half a turn back is kept too");
            Check.Same(90f, MotionTween.AngleLerp(180f, 0f, 0.5f));
            Check.Same(360f, MotionTween.AngleLerp(350f, 10f, 0.5f));
            Check.Same(45f, MotionTween.AngleLerp(0f, 90f, 0.5f));
        }

        public static void TestPunchCurve()
        {
            foreach (float amplitude in new[] { 0.5f, 3f, -2f })
            {
                Check.Same(0f, MotionTween.PunchCurve(amplitude, 0f));
                Check.Same(0f, MotionTween.PunchCurve(amplitude, 1f));
            }
            float t = 0.075f;
            Check.Near(2.0 * Math.Pow(2, -0.75) * Math.Sin(0.075 * 2 * Math.PI / 0.3), MotionTween.PunchCurve(2f, t), 1e-5);
        }

        public static void TestPickEaseFunctionLeavesPunchWithoutACurve()
        {
            using (var scene = new TweenTestScene())
            {
                MotionTween tween = TweenTestScene.Launch(scene.Make("Cube"), "travel", "toward", "easing", "linear");
                Check.Equal(MotionTween.EaseType.Linear, tween.easing);
                Func<float, float, float, float> linear = tween.easeFunction;
                tween.easing = MotionTween.EaseType.Punch;
                tween.PickEaseFunction();
                Check.True(tween.easeFunction == linear, "unchanged");
                tween.easing = MotionTween.EaseType.CubicIn;
                tween.PickEaseFunction();
                Check.Same(0.125f, tween.easeFunction(0f, 1f, 0.5f));
            }
        }
    }
}
