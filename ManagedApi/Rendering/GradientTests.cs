using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class GradientTests
    {
        static GradientColorKey[] Colors(params float[] rgbAndTime)
        {
            var keys = new GradientColorKey[rgbAndTime.Length / 4];
            for (int i = 0; i < keys.Length; i++)
                keys[i] = new GradientColorKey(new Color(rgbAndTime[i * 4], rgbAndTime[i * 4 + 1], rgbAndTime[i * 4 + 2], 0.5f), rgbAndTime[i * 4 + 3]);
            return keys;
        }

        public static void TestANewGradientIsOpaqueWhite()
        {
            var g = new Gradient();
            foreach (float t in new float[] { 0, 0.3f, 1 })
            {
                Color c = g.Evaluate(t);
                Check.True(c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1, "white at " + t);
            }
            GradientColorKey[] colors = g.colorKeys;
            Check.Equal(2, colors.Length, "two colour keys");
            Check.Equal(0.0f, colors[0].time, "first time");
            Check.Equal(1.0f, colors[1].time, "last time");
            Check.Equal(1.0f, colors[1].color.a, "opaque colour keys");
            GradientAlphaKey[] alphas = g.alphaKeys;
            Check.Equal(2, alphas.Length, "two alpha keys");
            Check.Equal(1.0f, alphas[0].alpha, "opaque");
            Check.Equal(1.0f, alphas[1].time, "last alpha time");
        }

        public static void TestKeysAreQuantisedAndSorted()
        {
            var g = new Gradient();
            g.colorKeys = Colors(0, 1, 0, 0.8f, 1, 0, 0, 0.2f, 0, 0, 1, 0.5f);
            GradientColorKey[] keys = g.colorKeys;
            Check.Equal(3, keys.Length, "count");
            Check.Equal(1.0f, keys[0].color.r, "red first");
            Check.Equal(32768.0f / 65535.0f, keys[1].time, "16-bit time");
            Check.Equal(1.0f, keys[2].color.g, "green last");
            Check.Equal(1.0f, keys[0].color.a, "colour alpha reads opaque");
            Check.Equal(1.0f, g.Evaluate(0.5f).a, "alpha untouched by colour keys");

            g.alphaKeys = new GradientAlphaKey[] { new GradientAlphaKey(0, 0), new GradientAlphaKey(1, 1) };
            Check.Equal(1.0f, g.colorKeys[0].color.r, "colours untouched by alpha keys");
            Check.Equal(190.0f / 255.0f, g.Evaluate(0.75f).a, "alpha blend");
        }

        public static void TestOneKeyMakesAConstantGradient()
        {
            var g = new Gradient();
            g.colorKeys = Colors(1, 0, 0, 0.3f);
            GradientColorKey[] keys = g.colorKeys;
            Check.Equal(2, keys.Length, "two keys");
            Check.Equal(0.0f, keys[0].time, "from 0");
            Check.Equal(1.0f, keys[1].time, "to 1");
            foreach (float t in new float[] { -1, 0, 0.5f, 1, 2 })
            {
                Color c = g.Evaluate(t);
                Check.True(c.r == 1 && c.g == 0 && c.b == 0, "red at " + t);
            }
        }

        public static void TestEvaluationClampsAndBlendsInFixedPoint()
        {
            var g = new Gradient();
            g.SetKeys(Colors(0, 0, 0, 0, 1, 1, 1, 1), new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(1, 1) });
            Check.Equal(63.0f / 255.0f, g.Evaluate(0.25f).r, "16-bit time, 8-bit blend");
            Check.Equal(g.Evaluate(0).r, g.Evaluate(-1).r, "clamped below");
            Check.Equal(g.Evaluate(1).r, g.Evaluate(2).r, "clamped above");
        }

        public static void TestInvalidKeyArraysAreRefused()
        {
            var g = new Gradient();
            g.colorKeys = Colors(1, 0, 0, 0, 0, 0, 1, 1);
            LogProbe.Clear();
            g.colorKeys = null;
            Check.Equal(1, LogProbe.Count("SetKeys: Invalid input ColorKey array"), "null colours");
            g.alphaKeys = null;
            Check.Equal(1, LogProbe.Count("SetKeys: Invalid input AlphaKey array"), "null alphas");
            g.colorKeys = new GradientColorKey[9];
            Check.Equal(1, LogProbe.Count("Max number of color keys is 8 (given 9)"), "nine colours");
            g.alphaKeys = new GradientAlphaKey[9];
            Check.Equal(1, LogProbe.Count("Max number of alpha keys is 8 (given 9)"), "nine alphas");
            g.SetKeys(Colors(0, 1, 0, 0), new GradientAlphaKey[9]);
            Check.Equal(2, LogProbe.Count("Max number of alpha keys is 8 (given 9)"), "SetKeys checks both");
            Check.Equal(1.0f, g.colorKeys[0].color.r, "unchanged");
            Check.Equal(1.0f, g.colorKeys[1].color.b, "unchanged");
        }

        public static void TestAGradientWithoutItsRecordRaisesAfterTheChecks()
        {
            var g = new Gradient();
            var field = typeof(Gradient).GetField("m_Ptr", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);
            object record = field.GetValue(g);
            field.SetValue(g, IntPtr.Zero);
            LogProbe.Clear();
            g.colorKeys = null;
            Check.Equal(1, LogProbe.Count("SetKeys: Invalid input ColorKey array"), "checked first");
            var e = Check.Throws<NullReferenceException>(() => g.colorKeys = Colors(1, 1, 1, 0), "set");
            Check.Equal("", e.Message, "empty message");
            Check.Throws<NullReferenceException>(() => g.Evaluate(0), "evaluate");
            Check.Throws<NullReferenceException>(() => { var k = g.alphaKeys; }, "get");
            field.SetValue(g, record);
        }
    }
}
