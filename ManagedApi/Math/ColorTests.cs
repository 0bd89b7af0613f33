using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class ColorTests
    {
        static float NaN = float.NaN;

        static void Same(Color expected, Color actual, string message)
        {
            Check.Same(expected.r, actual.r, message + " (r)");
            Check.Same(expected.g, actual.g, message + " (g)");
            Check.Same(expected.b, actual.b, message + " (b)");
            Check.Same(expected.a, actual.a, message + " (a)");
        }

        static void Same32(Color32 expected, Color32 actual, string message)
        {
            Check.Equal(expected.r, actual.r, message + " (r)");
            Check.Equal(expected.g, actual.g, message + " (g)");
            Check.Equal(expected.b, actual.b, message + " (b)");
            Check.Equal(expected.a, actual.a, message + " (a)");
        }

        public static void TestNamedColoursAndConstruction()
        {
            Same(new Color(0.2f, 0.4f, 0.6f, 1), new Color(0.2f, 0.4f, 0.6f), "three arguments: opaque");
            Color[] named = { Color.red, Color.green, Color.blue, Color.white, Color.black, Color.yellow, Color.cyan, Color.magenta, Color.gray, Color.grey, Color.clear };
            float[,] rgba = {
                { 1, 0, 0, 1 }, { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, { 1, 1, 1, 1 }, { 0, 0, 0, 1 },
                { 1, 235.0f / 255.0f, 4.0f / 255.0f, 1 }, { 0, 1, 1, 1 }, { 1, 0, 1, 1 },
                { 0.5f, 0.5f, 0.5f, 1 }, { 0.5f, 0.5f, 0.5f, 1 }, { 0, 0, 0, 0 } };
            for (int i = 0; i < named.Length; i++)
                Same(new Color(rgba[i, 0], rgba[i, 1], rgba[i, 2], rgba[i, 3]), named[i], "named colour " + i);
            Check.Same(0.921568632f, Color.yellow.g);
            Check.Same(0.0156862754f, Color.yellow.b);
        }

        public static void TestIndexer()
        {
            Color c = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            for (int i = 0; i < 4; i++)
                c[i] = c[i] * 10;
            Same(new Color(1, 2, 3, 4), c, "indexer");
            foreach (int index in new int[] { -1, 4 })
            {
                Check.Throws<IndexOutOfRangeException>(() => { float f = c[index]; }, "get " + index);
                Check.Throws<IndexOutOfRangeException>(() => { c[index] = 0; }, "set " + index);
            }
            Same(new Color(1, 2, 3, 4), c, "a refused index changes nothing");
        }

        public static void TestArithmeticScalesAlphaAndNeverClamps()
        {
            Same(new Color(2, 2, 2, 2), Color.white * 2, "white * 2");
            Same(new Color(2, 2, 2, 2), 2 * Color.white, "2 * white");
            Same(new Color(0.5f, 0.5f, 0.5f, 0.5f), Color.white / 2, "/");
            Same(new Color(1, 1, 1, 2), Color.red + Color.cyan, "+");
            Same(new Color(1, -1, -1, 0), Color.red - Color.cyan, "-");
            Same(new Color(0.5f, 0, 0, 0.5f), Color.red * new Color(0.5f, 2, 2, 0.5f), "colour product");
            Same(Color.white, Color.Lerp(Color.black, Color.white, 1.5f), "Lerp clamps t");
            Same(new Color(0.5f, 0, 0, 0.5f), Color.Lerp(Color.clear, Color.red, 0.5f), "Lerp interpolates alpha");
            Check.Same(1, Color.white.grayscale);
            Check.Same(0.299f, new Color(1, 0, 0, 0).grayscale, "alpha ignored");
        }

        public static void TestEqualityAndHash()
        {
            Check.True(Color.gray == Color.grey);
            Color a = new Color(0.5f, 0.5f, 0.5f, 1);
            Color b = new Color(0.5f, 0.5f, 0.5f, 1.000001f);
            Check.True(a == b);
            Check.False(a != b);
            Check.False(a.Equals(b));
            Check.True(a.Equals(Color.gray));
            Check.False(a.Equals(new Vector4(0.5f, 0.5f, 0.5f, 1)), "a Vector4 is not a Color");
            Color withNaN = new Color(NaN, 0, 0, 1);
            Check.True(withNaN.Equals(new Color(NaN, 0, 0, 1)));
            Check.False(withNaN == new Color(NaN, 0, 0, 1));
            Check.False(withNaN != Color.black);
            Check.Equal(new Vector4(0.1f, -2, 3, 0.5f).GetHashCode(), new Color(0.1f, -2, 3, 0.5f).GetHashCode());

            Vector4 v = Color.yellow;
            Color back = v;
            Same(Color.yellow, back, "through Vector4");
        }

        public static void TestColorSpaces()
        {
            Color c = new Color(0.5f, 0.02f, 2, 0.5f);
            Color linear = c.linear;
            Check.Same(Mathf.GammaToLinearSpace(0.5f), linear.r);
            Check.Same(Mathf.GammaToLinearSpace(0.02f), linear.g);
            Check.Same(Mathf.GammaToLinearSpace(2), linear.b);
            Check.Same(0.5f, linear.a, "alpha unchanged");
            Color gamma = c.gamma;
            Check.Same(Mathf.LinearToGammaSpace(0.5f), gamma.r);
            Check.Same(Mathf.LinearToGammaSpace(0.02f), gamma.g);
            Check.Same(Mathf.LinearToGammaSpace(2), gamma.b);
            Check.Same(0.5f, gamma.a, "alpha unchanged");
        }

        public static void TestColor32ConversionsTruncate()
        {
            Color32[] expected = { new Color32(255, 0, 127, 255), new Color32(254, 255, 0, 0), new Color32(0, 255, 0, 255) };
            Color[] colours = { new Color(1.5f, -0.5f, 0.5f, 1), new Color(0.999f, 1, 0.0039f, 0), new Color(NaN, float.PositiveInfinity, float.NegativeInfinity, 1) };
            for (int i = 0; i < colours.Length; i++)
            {
                Color32 converted = colours[i];
                Same32(expected[i], converted, "clamped and truncated, row " + i);
            }
            Color back = new Color32(255, 0, 127, 255);
            Same(new Color(1, 0, 0.498039216f, 1), back, "back to floats");
            Color32 a = new Color32(1, 2, 3, 4);
            Check.True(a.Equals(new Color32(1, 2, 3, 4)), "default value equality");
            Check.False(a.Equals(new Color32(1, 2, 3, 5)));
        }

        public static void TestColor32Lerp()
        {
            Color32 zero = new Color32(0, 0, 0, 0);
            Color32 full = new Color32(255, 255, 255, 255);
            Same32(new Color32(127, 127, 127, 127), Color32.Lerp(zero, full, 0.5f), "half way truncates");
            Same32(full, Color32.Lerp(zero, full, 2), "t clamped above");
            Same32(zero, Color32.Lerp(zero, full, -1), "t clamped below");
            Same32(new Color32(127, 127, 127, 127), Color32.Lerp(full, zero, 0.5f), "downwards: 127.5 truncates");
            Same32(new Color32(0, 0, 0, 0), Color32.Lerp(new Color32(10, 200, 5, 0), new Color32(250, 0, 5, 255), NaN), "NaN t gives 0 channels");
        }

        public static void TestText()
        {
            Check.Equal("RGBA(1.000, 0.500, 0.000, 1.000)", new Color(1, 0.5f, 0, 1).ToString());
            Check.Equal("RGBA(1.0, 0.5, 0.0, 1.0)", new Color(1, 0.5f, 0, 1).ToString("F1"));
            Check.Equal("RGBA(255, 0, 127, 255)", new Color32(255, 0, 127, 255).ToString());
            Check.Equal("RGBA(FF, 00, 7F, FF)", new Color32(255, 0, 127, 255).ToString("X2"));
        }
    }
}
