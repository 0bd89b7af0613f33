using System;
using System.Globalization;
using System.Threading;
using KestoEngine;

namespace KestoEngineTests
{
    public class Vector2Tests
    {
        static float NaN = float.NaN;

        static void Same(Vector2 expected, Vector2 actual, string message)
        {
            Check.Same(expected.x, actual.x, message + " (x)");
            Check.Same(expected.y, actual.y, message + " (y)");
        }

        static void Near(Vector2 expected, Vector2 actual, double epsilon, string message)
        {
            Check.Near(expected.x, actual.x, epsilon, message + " (x)");
            Check.Near(expected.y, actual.y, epsilon, message + " (y)");
        }

        public static void TestIndexerConstantsAndConversions()
        {
            Vector2 v = new Vector2(1, 2);
            Check.Same(1, v[0]);
            Check.Same(2, v[1]);
            v[1] = 5;
            Same(new Vector2(1, 5), v, "indexer set");
            v.Set(3, 4);
            Same(new Vector2(3, 4), v, "Set");
            foreach (int index in new int[] { -1, 2 })
            {
                Check.Throws<IndexOutOfRangeException>(() => { float f = v[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { v[index] = 9; }, "set " + index);
            }
            Same(new Vector2(3, 4), v, "a refused index changes nothing");

            Same(new Vector2(0, 0), Vector2.zero, "zero");
            Same(new Vector2(1, 1), Vector2.one, "one");
            Same(new Vector2(0, 1), Vector2.up, "up");
            Same(new Vector2(1, 0), Vector2.right, "right");

            Vector3 widened = new Vector2(1, 2);
            Check.True(widened.Equals(new Vector3(1, 2, 0)), "to Vector3 sets z = 0");
            Vector2 narrowed = new Vector3(1, 2, 3);
            Same(new Vector2(1, 2), narrowed, "to Vector2 drops z");
        }

        public static void TestEqualityAndHash()
        {
            Check.True(new Vector2(1, 2) == new Vector2(1, 2.000001f));
            Check.False(new Vector2(1, 2).Equals(new Vector2(1, 2.000001f)));
            Check.False(new Vector2(1, 2).Equals(new Vector3(1, 2, 0)), "another type");
            Vector2 withNaN = new Vector2(NaN, 0);
            Check.True(withNaN.Equals(new Vector2(NaN, 0)));
            Vector2 sameNaN = withNaN;
            Check.False(withNaN == sameNaN);
            Check.False(withNaN != sameNaN);

            int x = BitConverter.ToInt32(BitConverter.GetBytes(1.5f), 0);
            int y = BitConverter.ToInt32(BitConverter.GetBytes(-2.0f), 0);
            Check.Equal(x ^ (y << 2), new Vector2(1.5f, -2).GetHashCode());
        }

        public static void TestMagnitudesAndNormalize()
        {
            Vector2 v = new Vector2(3, 4);
            Check.Same(5, v.magnitude);
            Check.Same(25, v.sqrMagnitude);
            Check.Same(25, v.SqrMagnitude());
            Check.Same(25, Vector2.SqrMagnitude(v));
            Same(new Vector2(0.6f, 0.8f), v.normalized, "normalized");
            Same(new Vector2(3, 4), v, "normalized leaves the vector");
            v.Normalize();
            Same(new Vector2(0.6f, 0.8f), v, "Normalize in place");

            Same(Vector2.zero, new Vector2(1e-5f, 0).normalized, "exactly 1e-5");
            Same(new Vector2(1, 0), new Vector2(1.1e-5f, 0).normalized, "just above 1e-5");
            Same(Vector2.zero, new Vector2(NaN, 0).normalized, "NaN");
        }

        public static void TestFunctions()
        {
            Vector2 a = new Vector2(1, 2);
            Vector2 b = new Vector2(5, 6);
            Same(b, Vector2.Lerp(a, b, 2), "Lerp above 1");
            Same(a, Vector2.Lerp(a, b, -1), "Lerp below 0");
            Check.Same(NaN, Vector2.Lerp(a, b, NaN).x, "Lerp NaN");

            Same(new Vector2(3, 4), Vector2.StepTowards(Vector2.zero, new Vector2(3, 4), 5), "StepTowards within reach");
            Same(new Vector2(0.6f, 0.8f), Vector2.StepTowards(Vector2.zero, new Vector2(3, 4), 1), "StepTowards one unit");
            Same(Vector2.zero, Vector2.StepTowards(Vector2.zero, new Vector2(3, 4), 0), "StepTowards no step");

            Vector2[] expected = { new Vector2(0.6f, 0.8f), new Vector2(-0.6f, -0.8f), new Vector2(3, 4) };
            float[] lengths = { 1, -1, 5 };
            for (int i = 0; i < lengths.Length; i++)
                Near(expected[i], Vector2.ClampMagnitude(new Vector2(3, 4), lengths[i]), 1e-7, "ClampMagnitude " + lengths[i]);

            Vector2[] from = { Vector2.zero, new Vector2(1, 0), new Vector2(1, 0) };
            Vector2[] to = { new Vector2(1, 0), new Vector2(-1, 0), new Vector2(1, 0) };
            float[] degrees = { 90, 180, 0 };
            for (int i = 0; i < from.Length; i++)
                Check.Near(degrees[i], Vector2.Angle(from[i], to[i]), 1e-4, "Angle row " + i);

            Check.Same(11, Vector2.Dot(new Vector2(1, 2), new Vector2(3, 4)));
            Check.Same(5, Vector2.Distance(new Vector2(1, 1), new Vector2(4, 5)));
            Same(new Vector2(3, 8), Vector2.Scale(new Vector2(1, 2), new Vector2(3, 4)), "Scale");
            Vector2 s = new Vector2(1, 2);
            s.Scale(new Vector2(3, 4));
            Same(new Vector2(3, 8), s, "Scale in place");
            Same(new Vector2(1, 5), Vector2.Min(new Vector2(1, NaN), new Vector2(2, 5)), "Min");
            Same(new Vector2(2, 5), Vector2.Max(new Vector2(1, NaN), new Vector2(2, 5)), "Max");

            Same(new Vector2(2, 4), a + a, "+");
            Same(new Vector2(-1, -2), -a, "negation");
            Same(new Vector2(-4, -4), a - b, "-");
            Same(new Vector2(3, 6), 3 * a, "d *");
            Same(new Vector2(0.5f, 1), a / 2, "/");
            Check.Equal("(1.0, 2.0)", a.ToString());
            Check.Equal("(1.00, 2.00)", a.ToString("F2"));
        }

        // The text forms use the current culture; the test runner fixes the invariant one.
        public static void TestTextFollowsTheCurrentCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
                Check.Equal("(1.5, -2.0)", new Vector2(1.5f, -2).ToString());
                Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
                Check.Equal("(1,5, -2,0)", new Vector2(1.5f, -2).ToString());
                Check.Equal("(1,50, 2,00, 3,00)", new Vector3(1.5f, 2, 3).ToString("F2"));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }
    }
}
