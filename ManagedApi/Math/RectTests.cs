using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class RectTests
    {
        static float NaN = float.NaN;

        static void Same(float x, float y, float width, float height, Rect actual, string message)
        {
            Check.Same(x, actual.x, message + " (x)");
            Check.Same(y, actual.y, message + " (y)");
            Check.Same(width, actual.width, message + " (width)");
            Check.Same(height, actual.height, message + " (height)");
        }

        public static void TestConstructionAndDerivedEdges()
        {
            Rect r = new Rect(1, 2, 3, 4);
            Same(1, 2, 3, 4, new Rect(r), "copy");
            Same(1, 2, 3, 6, Rect.FromMinMax(1, 2, 4, 8), "FromMinMax");
            Check.Same(4, r.xMax);
            Check.Same(6, r.yMax);
            Check.Same(1, r.left);
            Check.Same(4, r.right);
            Check.Same(2, r.top);
            Check.Same(6, r.bottom);
            Check.Equal(new Vector2(2.5f, 4), r.center);
            r.Set(5, 6, 7, 8);
            Same(5, 6, 7, 8, r, "Set");
            r.x = 0;
            Same(0, 6, 7, 8, r, "x moves the corner only");
        }

        public static void TestEdgeSetters()
        {
            // Rows: edge (0 xMin, 1 xMax, 2 yMin, 3 yMax), value, expected rectangle.
            float[,] rows = {
                { 0, 4, 4, 0, 6, 10 }, { 1, 4, 0, 0, 4, 10 }, { 0, 20, 20, 0, -10, 10 },
                { 2, 4, 0, 4, 10, 6 }, { 3, 4, 0, 0, 10, 4 }, { 3, -2, 0, 0, 10, -2 } };
            for (int i = 0; i < rows.GetLength(0); i++)
            {
                Rect r = new Rect(0, 0, 10, 10);
                switch ((int)rows[i, 0])
                {
                    case 0: r.xMin = rows[i, 1]; break;
                    case 1: r.xMax = rows[i, 1]; break;
                    case 2: r.yMin = rows[i, 1]; break;
                    default: r.yMax = rows[i, 1]; break;
                }
                Same(rows[i, 2], rows[i, 3], rows[i, 4], rows[i, 5], r, "edge row " + i);
            }

            Rect moved = new Rect(0, 0, 10, 10);
            moved.center = new Vector2(0, 0);
            Same(-5, -5, 10, 10, moved, "center keeps the size");
        }

        public static void TestContainsIsHalfOpen()
        {
            Rect r = new Rect(0, 0, 10, 10);
            // Rows: x, y, expected (1 inside).
            float[,] points = { { 0, 0, 1 }, { 10, 5, 0 }, { 5, 10, 0 }, { 9.99f, 9.99f, 1 }, { -0.01f, 5, 0 }, { NaN, 5, 0 } };
            for (int i = 0; i < points.GetLength(0); i++)
            {
                bool inside = points[i, 2] != 0;
                Check.Equal(inside, r.Contains(new Vector2(points[i, 0], points[i, 1])), "Vector2 row " + i);
                Check.Equal(inside, r.Contains(new Vector3(points[i, 0], points[i, 1], 99)), "Vector3 row " + i);
                Check.Equal(inside, r.Contains(new Vector3(points[i, 0], points[i, 1], 0), true), "allowInverse on a normal rectangle, row " + i);
            }
        }

        public static void TestContainsWithInverse()
        {
            Rect inverted = new Rect(10, 10, -10, -10);
            Check.False(inverted.Contains(new Vector2(5, 5)), "not without allowInverse");
            Check.False(inverted.Contains(new Vector3(5, 5, 0), false));
            // Rows: x, y, expected: the edge at (x, y) is in, the far edge out.
            float[,] points = { { 5, 5, 1 }, { 10, 10, 1 }, { 0, 0, 0 }, { 0.01f, 10, 1 }, { 10.01f, 5, 0 } };
            for (int i = 0; i < points.GetLength(0); i++)
                Check.Equal(points[i, 2] != 0, inverted.Contains(new Vector3(points[i, 0], points[i, 1], 0), true), "inverse row " + i);
            Check.False(new Rect(0, 0, NaN, 10).Contains(new Vector3(0, 5, 0), true), "NaN width fails");
            Check.True(new Rect(0, 10, 10, -10).Contains(new Vector3(5, 5, 0), true), "only the height inverted");
        }

        public static void TestEqualityIsExact()
        {
            Rect a = new Rect(0, 0, 1, 1);
            Check.False(a == new Rect(0, 0, 1, 1.0000001f));
            Check.True(a != new Rect(0, 0, 1, 1.0000001f));
            Check.True(a == new Rect(0, 0, 1, 1));
            Rect withNaN = new Rect(0, NaN, 1, 1);
            Rect sameNaN = withNaN;
            Check.False(withNaN == sameNaN);
            Check.True(withNaN != sameNaN);
            Check.True(withNaN.Equals(sameNaN));
            Check.False(a.Equals(null));
            Check.False(a.Equals(new Vector4(0, 0, 1, 1)));
        }

        public static void TestHashOrderAndText()
        {
            int x = BitConverter.ToInt32(BitConverter.GetBytes(1.0f), 0);
            int y = BitConverter.ToInt32(BitConverter.GetBytes(2.0f), 0);
            int w = BitConverter.ToInt32(BitConverter.GetBytes(3.0f), 0);
            int h = BitConverter.ToInt32(BitConverter.GetBytes(-4.0f), 0);
            Check.Equal(x ^ (w << 2) ^ (y >> 2) ^ (h >> 1), new Rect(1, 2, 3, -4).GetHashCode(), "x, width, y, height");
            Check.Equal("(x:1.00, y:2.00, width:3.00, height:-4.00)", new Rect(1, 2, 3, -4).ToString());
            Check.Equal("(x:1.0, y:2.0, width:3.0, height:-4.0)", new Rect(1, 2, 3, -4).ToString("F1"));
        }
    }
}
