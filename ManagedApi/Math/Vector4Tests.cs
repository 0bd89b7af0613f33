using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class Vector4Tests
    {
        static float NaN = float.NaN;

        static void Same(Vector4 expected, Vector4 actual, string message)
        {
            Check.Same(expected.x, actual.x, message + " (x)");
            Check.Same(expected.y, actual.y, message + " (y)");
            Check.Same(expected.z, actual.z, message + " (z)");
            Check.Same(expected.w, actual.w, message + " (w)");
        }

        public static void TestConstructionIndexerAndConversions()
        {
            Same(new Vector4(1, 2, 3, 0), new Vector4(1, 2, 3), "three arguments");
            Same(new Vector4(1, 2, 0, 0), new Vector4(1, 2), "two arguments");
            Same(new Vector4(0, 0, 0, 0), new Vector4(), "default");
            Vector3 v3 = new Vector4(1, 2, 3, 9);
            Vector4 back = v3;
            Same(new Vector4(1, 2, 3, 0), back, "through Vector3 drops w");
            Vector2 v2 = new Vector4(1, 2, 3, 4);
            Vector4 back2 = v2;
            Same(new Vector4(1, 2, 0, 0), back2, "through Vector2");

            Vector4 v = new Vector4(1, 2, 3, 4);
            Check.Same(4, v[3]);
            v[0] = 8;
            v.Set(v[0], v[1], v[2], 7);
            Same(new Vector4(8, 2, 3, 7), v, "indexer and Set");
            foreach (int index in new int[] { -1, 4 })
            {
                Check.Throws<IndexOutOfRangeException>(() => { float f = v[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { v[index] = 1; }, "set " + index);
            }
            Same(new Vector4(8, 2, 3, 7), v, "a refused index changes nothing");
            Same(new Vector4(1, 1, 1, 1), Vector4.one, "one");
            Same(new Vector4(0, 0, 0, 0), Vector4.zero, "zero");
        }

        public static void TestEqualityAndHash()
        {
            Vector4 zero = Vector4.zero;
            Vector4 close = new Vector4(0.000003f, 0, 0, 0);
            Check.True(zero == close, "below the tolerance");
            Check.False(zero != close);
            Check.False(zero.Equals(close));
            Vector4 withNaN = new Vector4(0, 0, NaN, 0);
            Check.False(withNaN == zero);
            Check.False(withNaN != zero);
            Check.True(withNaN.Equals(withNaN));
            Check.True(zero.Equals(new Vector4(-0.0f, 0, 0, 0)));
            Check.False(zero.Equals(new Vector3(0, 0, 0)), "another type");

            int[] bits = new int[4];
            float[] values = { 1.5f, -2, 3, -4 };
            for (int i = 0; i < 4; i++)
                bits[i] = BitConverter.ToInt32(BitConverter.GetBytes(values[i]), 0);
            Check.Equal(bits[0] ^ (bits[1] << 2) ^ (bits[2] >> 2) ^ (bits[3] >> 1), new Vector4(1.5f, -2, 3, -4).GetHashCode());
            Check.NotEqual(zero.GetHashCode(), new Vector4(0, 0, 0, -0.0f).GetHashCode());
        }

        public static void TestNormalizeAndStepTowards()
        {
            Same(Vector4.zero, Vector4.Normalize(new Vector4(1e-6f, 0, 0, 0)), "short");
            Same(new Vector4(1, 0, 0, 0), Vector4.Normalize(new Vector4(2e-5f, 0, 0, 0)), "long enough");
            Same(Vector4.zero, Vector4.Normalize(new Vector4(NaN, 1, 0, 0)), "NaN gives zero");
            Vector4 v = new Vector4(0, 0, 3, 4);
            Same(new Vector4(0, 0, 0.6f, 0.8f), v.normalized, "normalized");
            Same(new Vector4(0, 0, 3, 4), v, "normalized leaves the vector");
            v.Normalize();
            Same(new Vector4(0, 0, 0.6f, 0.8f), v, "in place");
            Check.Same(5, new Vector4(0, 0, 3, 4).magnitude);
            Check.Same(25, new Vector4(0, 0, 3, 4).sqrMagnitude);
            Check.Same(25, new Vector4(0, 0, 3, 4).SqrMagnitude());

            Vector4 target = new Vector4(0, 0, 3, 4);
            Same(target, Vector4.StepTowards(Vector4.zero, target, 6), "beyond the distance");
            Same(new Vector4(0, 0, 0.6f, 0.8f), Vector4.StepTowards(Vector4.zero, target, 1), "one unit");
            Same(new Vector4(0, 0, -0.6f, -0.8f), Vector4.StepTowards(Vector4.zero, target, -1), "negative moves away");
            Same(target, Vector4.StepTowards(target, target, -1), "already there");
            Check.Same(NaN, Vector4.StepTowards(new Vector4(NaN, 0, 0, 0), target, 1).x, "NaN distance");
        }

        public static void TestFunctionsAndOperators()
        {
            Vector4 a = new Vector4(1, 2, 3, 4);
            Vector4 b = new Vector4(5, 6, 7, 8);
            Same(b, Vector4.Lerp(a, b, 3), "Lerp clamps");
            Same(new Vector4(3, 4, 5, 6), Vector4.Lerp(a, b, 0.5f), "Lerp half");
            Check.Same(70, Vector4.Dot(a, b));
            Same(new Vector4(5, 12, 21, 32), Vector4.Scale(a, b), "Scale");
            Vector4 s = a;
            s.Scale(b);
            Same(new Vector4(5, 12, 21, 32), s, "Scale in place");
            Same(new Vector4(0, 2, 0, 0), Vector4.Project(a, new Vector4(0, 2, 0, 0)), "Project");
            Check.Same(NaN, Vector4.Project(a, Vector4.zero).x, "Project onto zero: no guard");
            Check.Same(8, Vector4.Distance(a, b));
            Same(new Vector4(1, 5, 0, 0), Vector4.Min(new Vector4(1, NaN, 0, 0), new Vector4(2, 5, 0, 0)), "Min");
            Same(new Vector4(2, 5, 0, 0), Vector4.Max(new Vector4(1, NaN, 0, 0), new Vector4(2, 5, 0, 0)), "Max");

            Same(new Vector4(6, 8, 10, 12), a + b, "+");
            Same(new Vector4(-4, -4, -4, -4), a - b, "-");
            Same(new Vector4(-1, -2, -3, -4), -a, "negation");
            Same(new Vector4(2, 4, 6, 8), a * 2, "* d");
            Same(new Vector4(2, 4, 6, 8), 2 * a, "d *");
            Same(new Vector4(0.5f, 1, 1.5f, 2), a / 2, "/");
            Check.Equal("(1.0, 2.0, 3.0, 4.0)", a.ToString());
            Check.Equal("(1, 2, 3, 4)", a.ToString("G"));
        }
    }
}
