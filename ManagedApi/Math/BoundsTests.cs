using System;
using KestoEngine;

namespace KestoEngineTests
{
    public class BoundsTests
    {
        static Vector3 V(float x, float y, float z) { return new Vector3(x, y, z); }

        public static void TestDerivedCornersAndSetters()
        {
            Bounds b = new Bounds(V(1, 2, 3), V(4, 6, 8));
            Check.True(b.extents.Equals(V(2, 3, 4)), "extents are half the size");
            Check.True(b.size.Equals(V(4, 6, 8)), "size");
            Check.True(b.min.Equals(V(-1, -1, -1)), "min");
            Check.True(b.max.Equals(V(3, 5, 7)), "max");
            b.max = V(5, 5, 7);
            Check.True(b.center.Equals(V(2, 2, 3)) && b.extents.Equals(V(3, 3, 4)), "max setter keeps min");
            b.size = V(2, 2, 2);
            Check.True(b.center.Equals(V(2, 2, 3)) && b.extents.Equals(V(1, 1, 1)), "size setter keeps the centre");

            Bounds negative = new Bounds(Vector3.zero, V(-2, 4, 4));
            Check.Equal(-1.0f, negative.extents.x, "negative size gives negative extents");
            Check.True(negative.min.x > negative.max.x, "min above max");

            Bounds grow = new Bounds(Vector3.zero, V(2, 2, 2));
            grow.Encapsulate(V(3, 0, 0));
            Check.True(grow.min.Equals(V(-1, -1, -1)) && grow.max.Equals(V(3, 1, 1)), "encapsulate a point");
            grow.Encapsulate(new Bounds(V(0, 10, 0), V(1, 1, 1)));
            Check.True(grow.max.Equals(V(3, 10.5f, 1)), "encapsulate a box");
            Bounds inside = new Bounds(V(0.1f, 0.2f, 0.3f), V(1, 1, 1));
            Bounds before = inside;
            inside.Encapsulate(V(0.15f, 0.25f, 0.35f));
            Check.True(inside == before, "a point inside moves the box by float precision at most");
            grow.Expand(2);
            Check.True(grow.max.Equals(V(4, 11.5f, 2)), "expand by a float");
            grow.Expand(V(2, 0, 0));
            Check.True(grow.max.Equals(V(5, 11.5f, 2)), "expand by a vector");
        }

        public static void TestIntersectsAndContains()
        {
            Bounds a = new Bounds(Vector3.zero, V(2, 2, 2));
            Bounds touching = new Bounds(V(2, 0, 0), V(2, 2, 2));
            Bounds apart = new Bounds(V(2.01f, 0, 0), V(2, 2, 2));
            Check.True(a.Intersects(touching) && touching.Intersects(a), "a shared face intersects");
            Check.False(a.Intersects(apart), "apart on x");
            Check.False(a.Intersects(new Bounds(V(0, 0, -3), V(2, 2, 2))), "apart on z");
            Check.False(a.Intersects(new Bounds(V(float.NaN, 0, 0), V(2, 2, 2))), "NaN");

            Vector3[] inside = { Vector3.zero, V(1, 1, 1), V(-1, 0.5f, 1) };
            Vector3[] outside = { V(1.0001f, 0, 0), V(0, -1.5f, 0), V(0, 0, float.NaN) };
            foreach (Vector3 p in inside)
                Check.True(a.Contains(p), "contains " + p);
            foreach (Vector3 p in outside)
                Check.False(a.Contains(p), "does not contain " + p);

            Check.Equal(0.0f, a.SqrDistance(V(0.5f, 0.5f, 0.5f)), "inside");
            Check.Near(1.0 + 4.0, a.SqrDistance(V(2, 3, 0)), 1e-6, "outside");
        }

        public static void TestRayIntersection()
        {
            Bounds box = new Bounds(V(0, 0, 5), V(2, 2, 2));
            float d;
            Check.True(box.IntersectRay(new Ray(Vector3.zero, Vector3.forward), out d), "hit from outside");
            Check.Near(4.0, d, 1e-6, "distance to the near face");
            Check.True(box.IntersectRay(new Ray(V(0, 0, 5), Vector3.forward), out d), "from inside");
            Check.Near(-1.0, d, 1e-6, "negative distance inside");
            Check.False(box.IntersectRay(new Ray(Vector3.zero, Vector3.back), out d), "box behind the ray");
            Check.False(box.IntersectRay(new Ray(V(3, 0, 0), Vector3.forward), out d), "passes beside");
            Check.True(box.IntersectRay(new Ray(V(-5, 0, 1), V(1, 0, 1))), "diagonal hit");

            Ray[] rays = { new Ray(Vector3.zero, Vector3.forward), new Ray(V(3, 0, 0), Vector3.forward), new Ray(V(0, 3, 8), V(0, -1, -1)) };
            foreach (Ray ray in rays)
            {
                float unused;
                Check.Equal(box.IntersectRay(ray), box.IntersectRay(ray, out unused), "both forms agree for " + ray);
            }
        }

        public static void TestEqualityAndText()
        {
            Bounds a = new Bounds(V(1, 2, 3), V(2, 2, 2));
            Bounds b = new Bounds(V(1, 2, 3.000001f), V(2, 2, 2));
            Check.True(a == b, "tolerant ==");
            Check.False(a.Equals(b), "exact Equals");
            Check.True(a != new Bounds(V(1, 2, 3), V(2, 2, 2.1f)), "extents differ");
            Check.Equal(new Bounds(V(1, 2, 3), V(2, 2, 2)).GetHashCode(), a.GetHashCode(), "hash");
            Check.Equal("Center: (1.0, 2.0, 3.0), Extents: (1.0, 1.0, 1.0)", a.ToString());
            Check.Equal("Origin: (0.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)", new Ray(Vector3.zero, V(0, 0, 5)).ToString());
        }

        public static void TestRays()
        {
            Ray r = new Ray(V(1, 1, 1), V(0, 3, 4));
            Check.True(r.direction.Equals(V(0, 0.6f, 0.8f)), "direction normalized " + r.direction.ToString("R"));
            Check.Near(1 + 0.6 * 10, r.GetPoint(10).y, 1e-5, "point along the ray");
            r.direction = V(0, 0, 1e-6f);
            Check.True(r.direction.Equals(Vector3.zero), "a tiny direction becomes zero");
            Check.True(r.GetPoint(100).Equals(r.origin), "zero direction stays at the origin");
        }

        public static void TestPlanes()
        {
            Plane p = new Plane(V(0, 2, 0), V(0, 1, 0));
            Check.True(p.normal.Equals(V(0, 1, 0)), "normal normalized");
            Check.Equal(-2.0f, p.distance, "distance from the unnormalized normal");
            Check.Equal(-1.0f, p.GetDistanceToPoint(V(0, 1, 0)), "distance of the point");

            Plane three = new Plane(V(0, 1, 0), V(0, 1, 1), V(1, 1, 0));
            Check.True(three.normal == V(0, 1, 0), "three-point normal " + three.normal);
            Check.Near(-1.0, three.distance, 1e-6, "three-point distance");
            Check.False(three.GetSide(V(5, 1, -3)), "a point on the plane is not in front");
            Check.True(three.SameSide(V(5, 1, -3), V(0, 1, 0)), "two points on the plane");
            Check.True(three.SameSide(V(0, 0, 0), V(0, 1, 0)), "below and on count alike");
            Check.False(three.SameSide(V(0, 2, 0), V(0, 1, 0)), "above and on");
            Check.False(three.SameSide(V(0, float.NaN, 0), V(0, 0, 0)), "NaN");

            Plane collinear = new Plane(V(0, 0, 0), V(1, 1, 1), V(2, 2, 2));
            Check.True(collinear.normal.Equals(Vector3.zero), "collinear normal");
            Check.Equal(0.0f, collinear.distance, "collinear distance");

            Plane setter = p;
            setter.normal = V(0, 5, 0);
            Check.True(setter.normal.Equals(V(0, 5, 0)), "the normal setter stores as given");
            Plane d = new Plane(V(3, 0, 0), 4);
            Check.True(d.normal.Equals(V(1, 0, 0)) && d.distance == 4, "normal and distance");

            float enter;
            Check.True(three.Raycast(new Ray(V(0, 5, 0), Vector3.down), out enter), "hit");
            Check.Near(4.0, enter, 1e-6, "enter");
            Check.False(three.Raycast(new Ray(V(0, 5, 0), Vector3.up), out enter), "plane behind");
            Check.Near(-4.0, enter, 1e-6, "negative enter");
            Check.False(three.Raycast(new Ray(V(0, 5, 0), Vector3.right), out enter), "parallel");
            Check.Equal(0.0f, enter, "parallel enter");
            Check.False(three.Raycast(new Ray(V(0, 1, 0), Vector3.down), out enter), "origin on the plane");
            Check.Equal(0.0f, enter, "origin on the plane enter");
        }
    }
}
