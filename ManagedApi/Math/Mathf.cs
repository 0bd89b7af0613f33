using System;
using System.Runtime.CompilerServices;

namespace KestoEngine
{
    // Single-precision math functions. Every named intermediate is a float, rounded where stored.
    public static class Mathf
    {
        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Asin(float f) { return (float)Math.Asin(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Atan(float f) { return (float)Math.Atan(f); }
        public static float Atan2(float y, float x) { return (float)Math.Atan2(y, x); }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Exp(float power) { return (float)Math.Exp(power); }
        public static float Log(float f) { return (float)Math.Log(f); }
        public static float Log10(float f) { return (float)Math.Log10(f); }

        public static float Log(float f, float p)
        {
            double quotient = Math.Log(f) / Math.Log(p);
            if (quotient == 0.0)
                return 0.0f;
            return (float)quotient;
        }

        public static float Floor(float f) { return (float)Math.Floor(f); }

        public static float Ceil(float f)
        {
            float floor = Floor(f);
            if (floor != f)
                return floor + 1.0f;
            return floor;
        }

        // Halves go to the even neighbour.
        public static float Round(float f) { return (float)Math.Round(f); }

        public static int FloorToInt(float f) { return SaturatingToInt(Math.Floor(f)); }
        public static int CeilToInt(float f) { return SaturatingToInt(Ceil(f)); }
        public static int RoundToInt(float f) { return SaturatingToInt(Math.Round(f)); }

        // Out-of-range values give the nearest limit, NaN gives 0.
        static int SaturatingToInt(double value)
        {
            if (double.IsNaN(value))
                return 0;
            if (value >= 2147483647.0)
                return int.MaxValue;
            if (value <= -2147483648.0)
                return int.MinValue;
            return (int)value;
        }

        // NaN and -0 come back unchanged.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Abs(float f) { return f < 0.0f ? -f : f; }
        public static int Abs(int value) { return Math.Abs(value); }

        // Ties and NaN give b.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Min(float a, float b) { return a < b ? a : b; }
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        // The first of equal elements wins; 0 for an empty list.
        public static float Min(params float[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0.0f;
            float result = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] < result)
                    result = values[i];
            return result;
        }

        public static float Max(params float[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0.0f;
            float result = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] > result)
                    result = values[i];
            return result;
        }

        public static int Min(params int[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] < result)
                    result = values[i];
            return result;
        }

        public static int Max(params int[] values)
        {
            int count = values.Length;
            if (count == 0)
                return 0;
            int result = values[0];
            for (int i = 1; i < count; i++)
                if (values[i] > result)
                    result = values[i];
            return result;
        }

        // The min test comes first.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                return min;
            if (value > max)
                return max;
            return value;
        }

        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        public static float Clamp01(float value)
        {
            if (value < 0.0f)
                return 0.0f;
            if (value > 1.0f)
                return 1.0f;
            return value;
        }

        // Never 0: NaN gives -1, -0 gives 1.
        public static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

        public static float Lerp(float from, float to, float t)
        {
            return from + (to - from) * Clamp01(t);
        }

        public static float InverseLerp(float from, float to, float value)
        {
            if (from < to)
            {
                if (value < from)
                    return 0.0f;
                if (value > to)
                    return 1.0f;
                value = value - from;
                value = value / (to - from);
                return value;
            }
            if (from > to)
            {
                if (value < to)
                    return 1.0f;
                if (value > from)
                    return 0.0f;
                return 1.0f - (value - to) / (from - to);
            }
            return 0.0f;
        }

        public static float SmoothStep(float from, float to, float t)
        {
            t = Clamp01(t);
            t = -2.0f * t * t * t + 3.0f * t * t;
            return to * t + from * (1.0f - t);
        }

        public static float LerpAngle(float a, float b, float t)
        {
            float delta = Repeat(b - a, 360.0f);
            if (delta > 180.0f)
                delta -= 360.0f;
            return a + delta * Clamp01(t);
        }

        // Floored remainder: [0, length) for a positive length, NaN for 0.
        public static float Repeat(float t, float length)
        {
            return t - Floor(t / length) * length;
        }

        public static float PingPong(float t, float length)
        {
            t = Repeat(t, length * 2.0f);
            return length - Abs(t - length);
        }

        // In (-180, 180]: opposite angles give +180.
        public static float DeltaAngle(float current, float target)
        {
            float delta = Repeat(target - current, 360.0f);
            if (delta > 180.0f)
                delta -= 360.0f;
            return delta;
        }

        public static float StepTowards(float current, float target, float maxDelta)
        {
            if (Abs(target - current) <= maxDelta)
                return target;
            return current + Sign(target - current) * maxDelta;
        }

        public static float StepTowardsAngle(float current, float target, float maxDelta)
        {
            return StepTowards(current, current + DeltaAngle(current, target), maxDelta);
        }

        public static float ApplyGamma(float value, float absmax, float gamma)
        {
            bool negative = value < 0.0f;
            float absval = Abs(value);
            if (absval > absmax)
                return negative ? -absval : absval;
            float result = Pow(absval / absmax, gamma) * absmax;
            return negative ? -result : result;
        }

        // Relative tolerance 1e-6 with a floor of 2^-123; NaN is never approximately equal.
        public static bool ApproximatelyEqual(float a, float b)
        {
            float difference = Abs(b - a);
            float largest = Max(Abs(a), Abs(b));
            float tolerance = Max(1e-6f * largest, 9.403955e-38f);
            return difference < tolerance;
        }

        public static float DampTowards(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return DampTowards(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        public static float DampTowards(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed)
        {
            return DampTowards(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        // A critically damped spring; the velocity carries over between calls.
        public static float DampTowards(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2.0f / smoothTime;
            float x = omega * deltaTime;
            float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
            float change = current - target;
            float initialTarget = target;
            float maxChange = maxSpeed * smoothTime;
            change = Clamp(change, -maxChange, maxChange);
            target = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            currentVelocity = (currentVelocity - omega * temp) * decay;
            float output = target + (change + temp) * decay;
            // Never pass the target: stop on it.
            if ((initialTarget - current > 0.0f) == (output > initialTarget))
            {
                output = initialTarget;
                currentVelocity = (output - initialTarget) / deltaTime;
            }
            return output;
        }

        public static float DampTowardsAngle(float current, float target, ref float currentVelocity, float smoothTime)
        {
            return DampTowardsAngle(current, target, ref currentVelocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
        }

        public static float DampTowardsAngle(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed)
        {
            return DampTowardsAngle(current, target, ref currentVelocity, smoothTime, maxSpeed, Time.deltaTime);
        }

        public static float DampTowardsAngle(float current, float target, ref float currentVelocity, float smoothTime, float maxSpeed, float deltaTime)
        {
            target = current + DeltaAngle(current, target);
            return DampTowards(current, target, ref currentVelocity, smoothTime, maxSpeed, deltaTime);
        }

        // The line through p1 and p2 against the line through p3 and p4; result is left alone
        // for parallel lines.
        public static bool LineIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float denominator = bx * dy - by * dx;
            if (denominator == 0.0f)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / denominator;
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }

        // Endpoints count as intersecting.
        public static bool SegmentIntersection(Vector2 p1, Vector2 p2, Vector2 p3, Vector2 p4, ref Vector2 result)
        {
            float bx = p2.x - p1.x;
            float by = p2.y - p1.y;
            float dx = p4.x - p3.x;
            float dy = p4.y - p3.y;
            float denominator = bx * dy - by * dx;
            if (denominator == 0.0f)
                return false;
            float cx = p3.x - p1.x;
            float cy = p3.y - p1.y;
            float t = (cx * dy - cy * dx) / denominator;
            if (t < 0.0f || t > 1.0f)
                return false;
            float u = (cx * by - cy * bx) / denominator;
            if (u < 0.0f || u > 1.0f)
                return false;
            result = new Vector2(p1.x + t * bx, p1.y + t * by);
            return true;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int ClosestPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NextPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool IsPowerOfTwo(int value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GammaToLinearSpace(float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float LinearToGammaSpace(float value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float PerlinNoise(float x, float y);
    }
}
