using KestoEngine;

namespace KestoEngineTests
{
    public class UIMathTests
    {
        static void NearV(Vector3 expected, Vector3 actual, string message)
        {
            Check.Near(expected.x, actual.x, 1e-4, message + " x");
            Check.Near(expected.y, actual.y, 1e-4, message + " y");
            Check.Near(expected.z, actual.z, 1e-4, message + " z");
        }

        public static void TestScalarEdgeValues()
        {
            int[][] clamp = { new[] { 5, 5, 4 }, new[] { -1, 5, 0 }, new[] { 3, 5, 3 } };
            foreach (int[] row in clamp)
                Check.Equal(row[2], UIMath.ClampToRange(row[0], row[1]), "ClampToRange " + row[0]);
            int[][] wrap = { new[] { -1, 5, 4 }, new[] { 7, 5, 2 }, new[] { 3, 0, 0 }, new[] { -10, 5, 0 },
                new[] { int.MaxValue, 7, int.MaxValue % 7 }, new[] { int.MinValue, 3, 1 }, new[] { 4, -2, 0 } };
            foreach (int[] row in wrap)
                Check.Equal(row[2], UIMath.WrapToRange(row[0], row[1]), "WrapToRange " + row[0] + ", " + row[1]);
            float[][] angles = { new[] { 190f, -170f }, new[] { -540f, -180f }, new[] { 180f, 180f }, new[] { 540f, 180f },
                new[] { 3600090f, 90f }, new[] { -3600090f, -90f } };
            foreach (float[] row in angles)
                Check.Near(row[1], UIMath.NormalizeAngle(row[0]), 1e-3, "NormalizeAngle " + row[0]);
            float huge = 3e30f % 360f;
            Check.Near(huge > 180f ? huge - 360f : huge, UIMath.NormalizeAngle(3e30f), 1e-3, "a huge angle without a long loop");
            Check.True(float.IsNaN(UIMath.NormalizeAngle(float.PositiveInfinity)), "infinity gives NaN, not a hang");
            Check.True(float.IsNaN(UIMath.NormalizeAngle(float.NegativeInfinity)));
            Check.True(float.IsNaN(UIMath.NormalizeAngle(float.NaN)));
            Check.Same(0.25f, UIMath.FractionalPart(-1.75f));
            Check.Same(-10f, UIMath.TurnTowards(10f, 350f, 20f), "the short way round");
            Check.Same(20f, UIMath.TurnTowards(0f, 90f, 20f), "limited to the step");
            Check.Same(-5f, UIMath.TurnTowards(10f, 355f, 20f));
            Check.Same(2.5f, UIMath.Blend(0f, 10f, 0.25f));
        }

        public static void TestHexadecimalTextAndColours()
        {
            Check.Equal(15, UIMath.HexCharValue('g'), "not a digit: 15, not 0");
            Check.Equal(10, UIMath.HexCharValue('a'));
            Check.Equal(12, UIMath.HexCharValue('C'));
            Check.Equal('F', UIMath.HexCharOf(99));
            Check.Equal('B', UIMath.HexCharOf(11));
            Check.Equal("00FF10", UIMath.IntToHex(0x7F00FF10));
            int packed = UIMath.PackColor(new Color(1f, 0f, 0f, 1f));
            Check.True(packed < 0, "FF in the high byte makes it negative");
            Check.Equal(unchecked((int)0xFF0000FF), packed);
            Color back = UIMath.UnpackColor(packed);
            Check.Near(1.0, back.r, 1e-6);
            Check.Same(0f, back.g);
            Check.Same(0f, back.b);
            Check.Near(1.0, back.a, 1e-6);
            Check.Near(128.0 / 255.0, UIMath.UnpackColor(0x00800000).g, 1e-6);
            Check.Equal(back, UIMath.UnpackColorU(0xFF0000FFu));
            Check.Equal("101 00000001", UIMath.BinaryText(0x501, 11));
        }

        public static void TestTextureRectangles()
        {
            Rect px = new Rect(16, 8, 32, 16);
            Rect uv = UIMath.PixelRectToUV(px, 64, 32);
            Check.Near(0.25, uv.xMin, 1e-6);
            Check.Near(0.75, uv.xMax, 1e-6);
            Check.Near(0.25, uv.yMin, 1e-6, "y flips: 1 - 24 / 32");
            Check.Near(0.75, uv.yMax, 1e-6);
            Check.Equal(px, UIMath.PixelRectToUV(px, 0, 32), "a zero width leaves it");
            Rect again = UIMath.UVRectToPixels(uv, 64, 32, true);
            Check.Equal(px, again);
            Rect snapped = UIMath.SnapUVRect(new Rect(0.251f, 0.25f, 0.5f, 0.5f), 64, 32);
            Check.Near(0.25, snapped.xMin, 1e-6);
            Check.Equal(new Vector2(-2, 3), UIMath.KeepRectInside(new Vector2(10, -3), new Vector2(12, 0), new Vector2(0, 0), new Vector2(10, 5)));
            Check.Equal(new Vector2(0, 0), UIMath.KeepRectInside(new Vector2(-1, 0), new Vector2(12, 1), new Vector2(0, 0), new Vector2(10, 5)),
                "a small area widens by the difference");
        }

        public static void TestSpringsAndDampingStepInMilliseconds()
        {
            float f = 0f;
            for (int i = 0; i < 100; ++i)
                f = Mathf.Lerp(f, 1f, 0.008f);
            Check.Same(f, UIMath.SpringStep(8f, 0.1f), "100 steps of 0.008");
            Check.Same(UIMath.SpringStep(8f, 1f), UIMath.SpringStep(8f, 2f), "at most a second");
            Check.Same(0f, UIMath.SpringStep(8f, 0f));
            Check.Near(5.0 * f, UIMath.SpringStep(0f, 5f, 8f, 0.1f), 1e-5);
            Vector3 v = new Vector3(1, 2, 0);
            Vector3 travelled = UIMath.DecayVelocity(ref v, 1000f, 0.01f);
            NearV(new Vector3(0.06f, 0.12f, 0f), travelled, "the first millisecond only");
            NearV(Vector3.zero, v, "decayed to nothing");
            Vector2 v2 = new Vector2(1, 0);
            UIMath.DecayVelocity(ref v2, 0f, 5f);
            Check.Equal(new Vector2(1, 0), v2, "no decay at strength 0");
        }

        public static void TestRectangleDistance()
        {
            Vector2[] square = { new Vector2(0, 0), new Vector2(0, 10), new Vector2(10, 10), new Vector2(10, 0) };
            Check.Same(3f, UIMath.RectangleDistance(square, new Vector2(-3, 5)));
            Check.Same(0f, UIMath.RectangleDistance(square, new Vector2(5, 5)));
            Check.Near(5.0, UIMath.RectangleDistance(square, new Vector2(13, 14)), 1e-5, "to the nearest corner");
            Check.Near(2.8284271, UIMath.PointSegmentDistance(new Vector2(3, 2), new Vector2(1, 0), new Vector2(1, 0)), 1e-6, "a point segment");
            Check.Same(3f, UIMath.PointSegmentDistance(new Vector2(5, 3), new Vector2(0, 0), new Vector2(10, 0)));
            Check.Same(5f, UIMath.PointSegmentDistance(new Vector2(14, 3), new Vector2(0, 0), new Vector2(10, 0)));
        }

        public static void TestWidgetBoundsAndInsetsTakeTopAndBottom()
        {
            using (var scene = new UIKitTestScene())
            {
                UIWidgetPanel panel = scene.MakePanel("Panel");
                TestInsetWidget w = scene.MakeWidget<TestInsetWidget>(panel, new Vector3(100, 50, 1));
                w.transform.localPosition = new Vector3(10, 0, 0);
                Bounds outer = UIMath.WidgetBoundsIn(panel.transform);
                NearV(new Vector3(10, 0, 0), outer.center, "box centre");
                NearV(new Vector3(100, 50, 0), outer.size, "box size");
                // left 10, top 5, right 30, bottom 15 pixels: x -30..30, y -10..20
                w.insets = new Vector4(10, 5, 30, 15);
                Bounds inner = UIMath.InnerBoundsIn(panel.transform, w);
                NearV(new Vector3(-30, -10, 0), inner.min, "y off the top, w off the bottom");
                NearV(new Vector3(30, 20, 0), inner.max, "inner maximum");
                panel.transform.position = new Vector3(0, 100, 0);
                NearV(new Vector3(10, 100, 0), UIMath.WorldWidgetBounds(panel.transform).center, "world box");
                NearV(new Vector3(10, 0, 0), UIMath.WidgetBoundsIn(panel.transform).center, "in the panel's space");
                GameObject empty = scene.Make("Empty");
                empty.transform.position = new Vector3(1, 2, 3);
                Check.Equal(new Vector3(1, 2, 3), UIMath.WorldWidgetBounds(empty.transform).center);
                Check.Equal(Vector3.zero, UIMath.WidgetBoundsIn(empty.transform).center);
            }
        }
    }
}
