using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class Vector3Tests
    {
        public static void TestRotateTowardsWithANegativeMagnitudeStepShrinks()
        {
            Vector3 turned = Vector3.RotateTowards(new Vector3(2, 0, 0), new Vector3(0, 5, 0), 0.1f, -0.5f);
            Check.Near(1.5, turned.magnitude, 1e-6, "shorter although the target is longer");
            Check.Near(0.1, Math.Atan2(turned.y, turned.x), 1e-6, "turned by the angle step");
        }

        public static void TestOrthoNormalize3ProjectsTheGivenBinormal()
        {
            Vector3 normal = new Vector3(0, 0, 1);
            Vector3 tangent = new Vector3(1, 0, 0);
            Vector3 binormal = new Vector3(2, 3, 4);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Near(new Vector3(0, 1, 0), binormal, 1e-7, "what is left of the binormal, normalized");
        }

        static float NaN = float.NaN;
        static float Inf = float.PositiveInfinity;

        static void Same(Vector3 expected, Vector3 actual, string message)
        {
            Check.Same(expected.x, actual.x, message + " (x)");
            Check.Same(expected.y, actual.y, message + " (y)");
            Check.Same(expected.z, actual.z, message + " (z)");
        }

        static void Near(Vector3 expected, Vector3 actual, double epsilon, string message)
        {
            Check.Near(expected.x, actual.x, epsilon, message + " (x)");
            Check.Near(expected.y, actual.y, epsilon, message + " (y)");
            Check.Near(expected.z, actual.z, epsilon, message + " (z)");
        }

        public static void TestConstructionIndexerAndConstants()
        {
            Same(new Vector3(1, 2, 0), new Vector3(1, 2), "two-argument constructor");
            Vector3 v = new Vector3(1, 2, 3);
            Check.Same(1, v[0]);
            Check.Same(2, v[1]);
            Check.Same(3, v[2]);
            v[2] = 7;
            v.Set(v.x, v.y, v[2] + 1);
            Same(new Vector3(1, 2, 8), v, "indexer set and Set");

            foreach (int index in new int[] { -1, 3, int.MinValue })
            {
                Check.Throws<IndexOutOfRangeException>(() => { float f = v[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { v[index] = 99; }, "set " + index);
            }
            Same(new Vector3(1, 2, 8), v, "a refused index changes nothing");

            Same(new Vector3(0, 0, 1), Vector3.forward, "forward");
            Same(new Vector3(0, 0, -1), Vector3.back, "back");
            Same(new Vector3(0, 1, 0), Vector3.up, "up");
            Same(new Vector3(0, -1, 0), Vector3.down, "down");
            Same(new Vector3(-1, 0, 0), Vector3.left, "left");
            Same(new Vector3(1, 0, 0), Vector3.right, "right");
            Same(Vector3.forward, Vector3.fwd, "fwd");
            Same(new Vector3(1, 1, 1), Vector3.one, "one");
            Same(new Vector3(0, 0, 0), Vector3.zero, "zero");

            Vector2 flat = new Vector3(4, 5, 6);
            Vector3 back = flat;
            Same(new Vector3(4, 5, 0), back, "through Vector2 drops z");
        }

        public static void TestEqualityIsTolerantAndEqualsExact()
        {
            Vector3 a = new Vector3(1, 2, 3);
            Vector3 b = new Vector3(1, 2, 3.000001f);
            Check.True(a == b);
            Check.False(a != b);
            Check.False(a.Equals(b));
            Check.True(a.Equals(new Vector3(1, 2, 3)));
            Check.False(a.Equals(null));
            Check.False(a.Equals(new Vector2(1, 2)), "another type");
            Check.True(a != new Vector3(1, 2, 3.0001f), "a step of 1e-4 is visible");

            Vector3 withNaN = new Vector3(1, NaN, 3);
            Check.True(withNaN.Equals(new Vector3(1, NaN, 3)), "NaN Equals NaN");
            Vector3 sameNaN = withNaN;
            Check.False(withNaN == sameNaN);
            Check.False(withNaN != sameNaN);
            Check.True(new Vector3(0, 0, 0).Equals(new Vector3(-0.0f, 0, 0)));
        }

        public static void TestHashUsesBitPatterns()
        {
            Vector3 v = new Vector3(1.5f, -2, 3);
            int x = BitConverter.ToInt32(BitConverter.GetBytes(1.5f), 0);
            int y = BitConverter.ToInt32(BitConverter.GetBytes(-2.0f), 0);
            int z = BitConverter.ToInt32(BitConverter.GetBytes(3.0f), 0);
            Check.Equal(x ^ (y << 2) ^ (z >> 2), v.GetHashCode());
            Check.NotEqual(new Vector3(0, 0, 0).GetHashCode(), new Vector3(0, 0, -0.0f).GetHashCode(), "-0 hashes apart from +0");
        }

        public static void TestNormalizeThreshold()
        {
            Same(Vector3.zero, Vector3.Normalize(new Vector3(0, 0, 0)), "zero");
            Same(Vector3.zero, Vector3.Normalize(new Vector3(1e-5f, 0, 0)), "exactly 1e-5");
            Same(new Vector3(1, 0, 0), Vector3.Normalize(new Vector3(1.1e-5f, 0, 0)), "just above 1e-5");
            Same(Vector3.zero, Vector3.Normalize(new Vector3(NaN, 1, 0)), "NaN length");
            Near(new Vector3(0.6f, 0.8f, 0), new Vector3(3, 4, 0).normalized, 1e-7, "normalized");

            Vector3 v = new Vector3(0, 3, 4);
            Vector3 n = v.normalized;
            Same(new Vector3(0, 3, 4), v, "normalized leaves the vector");
            v.Normalize();
            Same(n, v, "Normalize in place");
            Check.Same(5, new Vector3(0, 3, 4).magnitude);
            Check.Same(25, new Vector3(0, 3, 4).sqrMagnitude);
            Check.Same(5, Vector3.Magnitude(new Vector3(0, 3, 4)));
            Check.Same(25, Vector3.SqrMagnitude(new Vector3(0, 3, 4)));
        }

        public static void TestLerpStepTowardsAndClampMagnitude()
        {
            Vector3 a = new Vector3(1, 2, 3);
            Vector3 b = new Vector3(5, 6, 7);
            Same(b, Vector3.Lerp(a, b, 2), "t above 1");
            Same(a, Vector3.Lerp(a, b, -1), "t below 0");
            Same(new Vector3(3, 4, 5), Vector3.Lerp(a, b, 0.5f), "half way");
            Check.Same(NaN, Vector3.Lerp(a, b, NaN).y, "NaN t");

            Vector3 origin = Vector3.zero;
            Vector3 target = new Vector3(0, 3, 4);
            Same(target, Vector3.StepTowards(origin, target, 5), "exactly the distance");
            Same(target, Vector3.StepTowards(origin, target, 10), "beyond the distance");
            Same(new Vector3(0, 0.6f, 0.8f), Vector3.StepTowards(origin, target, 1), "one unit");
            Same(new Vector3(0, -0.6f, -0.8f), Vector3.StepTowards(origin, target, -1), "negative moves away");
            Same(origin, Vector3.StepTowards(origin, target, 0), "no step");
            Same(target, Vector3.StepTowards(target, target, -1), "already there");

            // Rows: vector, max length, expected.
            Vector3[] vectors = { new Vector3(3, 4, 0), new Vector3(3, 4, 0), new Vector3(3, 4, 0), new Vector3(NaN, 0, 0) };
            float[] lengths = { 1, -1, 5, 1 };
            Vector3[] expected = { new Vector3(0.6f, 0.8f, 0), new Vector3(-0.6f, -0.8f, 0), new Vector3(3, 4, 0), new Vector3(NaN, 0, 0) };
            for (int i = 0; i < vectors.Length; i++)
                Near(expected[i], Vector3.ClampMagnitude(vectors[i], lengths[i]), 1e-7, "ClampMagnitude row " + i);
        }

        public static void TestProductsAndProjections()
        {
            Vector3 a = new Vector3(1, 2, 3);
            Vector3 b = new Vector3(4, 5, 6);
            Check.Same(32, Vector3.Dot(a, b));
            Same(new Vector3(-3, 6, -3), Vector3.Cross(a, b), "Cross");
            Same(new Vector3(4, 10, 18), Vector3.Scale(a, b), "Scale");
            Vector3 scaled = a;
            scaled.Scale(b);
            Same(new Vector3(4, 10, 18), scaled, "Scale in place");
            Same(new Vector3(1, 5, 3), Vector3.Min(new Vector3(1, NaN, 3), new Vector3(2, 5, 3)), "Min: NaN gives the right side");
            Same(new Vector3(2, 5, 4), Vector3.Max(new Vector3(1, NaN, 4), new Vector3(2, 5, 3)), "Max");
            Check.Same(5, Vector3.Distance(new Vector3(1, 1, 1), new Vector3(1, 4, 5)));

            Same(new Vector3(1, 1, 0), Vector3.Reflect(new Vector3(1, -1, 0), new Vector3(0, 1, 0)), "Reflect");
            Same(new Vector3(1, 7, 0), Vector3.Reflect(new Vector3(1, -1, 0), new Vector3(0, 2, 0)), "Reflect does not normalize the normal");
            Same(Vector3.zero, Vector3.Project(a, Vector3.zero), "onto zero");
            Same(Vector3.zero, Vector3.Project(a, new Vector3(1e-20f, 0, 0)), "onto a vector whose square underflows");
            Same(new Vector3(0, 2, 0), Vector3.Project(a, new Vector3(0, 5, 0)), "Project");
            Same(new Vector3(1, 0, 3), Vector3.Exclude(new Vector3(0, 5, 0), a), "Exclude");
        }

        public static void TestAngles()
        {
            Vector3[] from = { Vector3.zero, new Vector3(1, 0, 0), new Vector3(1, 0, 0), new Vector3(2, 0, 0) };
            Vector3[] to = { new Vector3(1, 0, 0), new Vector3(-1, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 0, 3) };
            float[] degrees = { 90, 180, 0, 90 };
            for (int i = 0; i < from.Length; i++)
            {
                Check.Near(degrees[i], Vector3.Angle(from[i], to[i]), 1e-4, "Angle row " + i);
                Check.Near(degrees[i] * Math.PI / 180, Vector3.AngleBetween(from[i], to[i]), 1e-6, "AngleBetween row " + i);
            }
            // Nearly parallel unit vectors may give a dot a hair above 1: clamped.
            Check.Same(0, Vector3.Angle(new Vector3(0.6f, 0.8f, 0), new Vector3(0.6f, 0.8f, 0)));
        }

        public static void TestOperatorsAndText()
        {
            Vector3 a = new Vector3(1, 2, 3);
            Same(new Vector3(2, 4, 6), a + a, "+");
            Same(new Vector3(0, 0, 0), a - a, "-");
            Same(new Vector3(-1, -2, -3), -a, "negation");
            Same(new Vector3(2, 4, 6), a * 2, "* d");
            Same(new Vector3(2, 4, 6), 2 * a, "d *");
            Same(new Vector3(0.5f, 1, 1.5f), a / 2, "/");
            Same(new Vector3(Inf, Inf, Inf), a / 0, "division by zero");
            Check.Equal("(1.0, 2.0, 3.0)", a.ToString());
            Check.Equal("(1.500, -2.000, 0.000)", new Vector3(1.5f, -2, 0).ToString("F3"));
        }

        public static void TestSlerp()
        {
            Vector3 x = new Vector3(1, 0, 0);
            Vector3 y = new Vector3(0, 2, 0);
            // Length interpolates too: half way from length 1 to 2 is 1.5, at 45 degrees.
            float h = 1.5f * (float)Math.Sqrt(0.5);
            Near(new Vector3(h, h, 0), Vector3.Slerp(x, y, 0.5f), 1e-6, "quarter turn");
            Near(x, Vector3.Slerp(x, y, -1), 1e-7, "t clamped below");
            Near(y, Vector3.Slerp(x, y, 5), 1e-6, "t clamped above");
            // Short or parallel vectors interpolate linearly.
            Near(new Vector3(0, 1, 0), Vector3.Slerp(Vector3.zero, y, 0.5f), 1e-7, "from zero");
            Near(new Vector3(2, 0, 0), Vector3.Slerp(x, new Vector3(3, 0, 0), 0.5f), 1e-6, "parallel");
            // Opposite vectors turn about a perpendicular axis, keeping their length.
            Vector3 half = Vector3.Slerp(x, -x, 0.5f);
            Check.Near(1, half.magnitude, 1e-6, "opposite: length");
            Check.Near(0, Vector3.Dot(half, x), 1e-6, "opposite: a quarter turn");
        }

        public static void TestOrthoNormalize()
        {
            Vector3 normal = new Vector3(0, 0, 5);
            Vector3 tangent = new Vector3(3, 0, 3);
            Vector3.OrthoNormalize(ref normal, ref tangent);
            Near(new Vector3(0, 0, 1), normal, 1e-7, "normal");
            Near(new Vector3(1, 0, 0), tangent, 1e-7, "tangent");

            // A zero normal becomes x; a tangent along the normal becomes a perpendicular.
            normal = Vector3.zero;
            tangent = new Vector3(2, 0, 0);
            Vector3.OrthoNormalize(ref normal, ref tangent);
            Near(new Vector3(1, 0, 0), normal, 0, "zero normal");
            Check.Near(1, tangent.magnitude, 1e-6, "perpendicular tangent: unit");
            Check.Near(0, Vector3.Dot(normal, tangent), 1e-6, "perpendicular tangent: orthogonal");

            normal = new Vector3(0, 2, 0);
            tangent = new Vector3(1, 1, 0);
            Vector3 binormal = new Vector3(1, 1, 1);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Near(new Vector3(0, 1, 0), normal, 1e-7, "3: normal");
            Near(new Vector3(1, 0, 0), tangent, 1e-7, "3: tangent");
            Near(new Vector3(0, 0, 1), binormal, 1e-7, "3: binormal");

            // A binormal in the plane of the other two becomes normal x tangent.
            normal = new Vector3(0, 1, 0);
            tangent = new Vector3(1, 0, 0);
            binormal = new Vector3(3, 4, 0);
            Vector3.OrthoNormalize(ref normal, ref tangent, ref binormal);
            Near(Vector3.Cross(normal, tangent), binormal, 1e-7, "3: degenerate binormal");
        }

        public static void TestRotateTowards()
        {
            Vector3 x = new Vector3(1, 0, 0);
            Vector3 y = new Vector3(0, 3, 0);
            float s = (float)Math.Sqrt(0.5);
            // Turns by at most the angle step; the length moves by at most the magnitude step.
            Near(new Vector3(2 * s, 2 * s, 0), Vector3.RotateTowards(x, y, (float)(Math.PI / 4), 1), 1e-6, "an eighth turn, one unit longer");
            Near(y, Vector3.RotateTowards(x, y, 10, 10), 1e-6, "reaches the target");
            // Short vectors take a straight step.
            Near(new Vector3(0, 1, 0), Vector3.RotateTowards(Vector3.zero, y, 1, 1), 1e-7, "from zero");
            Near(y, Vector3.RotateTowards(Vector3.zero, y, 1, 5), 1e-7, "from zero, within reach");
            Near(new Vector3(2, 0, 0), Vector3.RotateTowards(x, new Vector3(5, 0, 0), 1, 1), 1e-6, "parallel");
            // Opposite directions turn about a perpendicular axis.
            Vector3 turned = Vector3.RotateTowards(x, -x, (float)(Math.PI / 2), 0);
            Check.Near(1, turned.magnitude, 1e-6, "opposite: length kept");
            Check.Near(0, Vector3.Dot(turned, x), 1e-6, "opposite: a quarter turn");
        }

        public static void TestDampTowards()
        {
            Vector3 target = new Vector3(10, 0, 0);
            Vector3 velocity = Vector3.zero;
            Vector3 value = Vector3.zero;
            for (int i = 0; i < 2000; i++)
            {
                Vector3 next = Vector3.DampTowards(value, target, ref velocity, 0.3f, Inf, 0.02f);
                Check.True(next.x >= value.x && next.x <= 10, "never past the target");
                value = next;
            }
            Check.Near(10, value.x, 1e-4, "approaches the target");

            velocity = new Vector3(1000, 0, 0);
            Same(target, Vector3.DampTowards(new Vector3(9.9f, 0, 0), target, ref velocity, 0.3f, Inf, 0.02f), "overshoot stops on target");
            Same(Vector3.zero, velocity, "with a zero velocity");

            Vector3 a = Vector3.zero, b = Vector3.zero;
            Same(Vector3.DampTowards(Vector3.zero, target, ref a, 0.0001f, Inf, 0.02f),
                Vector3.DampTowards(Vector3.zero, target, ref b, 0, Inf, 0.02f), "smoothTime 0 is 0.0001");

            velocity = Vector3.zero;
            Same(target, Vector3.DampTowards(target, target, ref velocity, 0.3f, Inf, 0.02f), "already there");
            Same(Vector3.zero, velocity, "already there: zero velocity");
            velocity = new Vector3(1, 2, 3);
            Same(target, Vector3.DampTowards(target, target, ref velocity, 0.3f, Inf, 0), "a zero time step");
            Same(new Vector3(1, 2, 3), velocity, "a zero time step keeps the velocity");

            // maxSpeed clamps the distance the spring sees.
            Vector3 slow = Vector3.zero, fast = Vector3.zero;
            float clamped = Vector3.DampTowards(Vector3.zero, new Vector3(100, 0, 0), ref slow, 1, 1, 0.1f).x;
            float free = Vector3.DampTowards(Vector3.zero, new Vector3(100, 0, 0), ref fast, 1, Inf, 0.1f).x;
            Check.True(clamped > 0 && clamped < free, "maxSpeed slows the step");

            Vector3 longVelocity = new Vector3(2, 0, 0), shortVelocity = new Vector3(2, 0, 0);
            Same(Vector3.DampTowards(Vector3.zero, target, ref longVelocity, 0.3f, Inf, Time.deltaTime),
                Vector3.DampTowards(Vector3.zero, target, ref shortVelocity, 0.3f), "the short form reads the frame's time step");
        }
    }
}
