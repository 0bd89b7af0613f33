/*
 * Checks the geometry helpers against small shapes whose answers can be worked out by hand. Most
 * polygon cases share one constant square, whose edge indices follow the starting vertex, and the
 * cases concentrate on boundaries, tolerances and degenerate input. Each test sets up its own
 * outputs, so none depends on another having run.
 */
#include <gtest/gtest.h>
#include "Runtime/NavMesh/Library/NavGeometry.h"

namespace
{
// The unit square, wound as the mesh winds its polygons.
const float kSquare[] = { 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0 };
}

TEST(NavGeometry, SegmentDistanceClampsItsParameter)
{
    // The height of 5 at b must have no effect, since the distance is measured in x and z only.
    const float a[3] = { 0, 0, 0 }, b[3] = { 2, 5, 0 };
    struct Case { float p[3]; const float* to; float distance; float t; };
    const Case cases[] = {
        { { 1, 0, 1 }, b, 1.0f, 0.5f },
        { { 3, 0, 0 }, b, 1.0f, 1.0f },
        { { -1, 0, 0 }, b, 1.0f, 0.0f },
        { { 3, 0, 4 }, a, 25.0f, 0.0f }, // zero-length segment
    };
    for (const Case& c : cases)
    {
        // Starts outside the valid 0 to 1 range so that a missing write to t shows up as a
        // failure.
        float t = -1.0f;
        EXPECT_FLOAT_EQ(c.distance, SquaredDistanceToSegment2D(c.p, a, c.to, t));
        EXPECT_FLOAT_EQ(c.t, t);
    }
}

TEST(NavGeometry, HeightOnTriangleHasASmallTolerance)
{
    const float a[3] = { 0, 1, 0 }, b[3] = { 1, 1, 0 }, c[3] = { 0, 3, 1 };
    float h = 0.0f;
    // u runs along a -> c (z here); v along a -> b (x).
    const float inside[3] = { 0.25f, 0, 0.5f };
    // Here u is 0.5 and v is 0.25, so the height is 1 + 2 * 0.5 + 0 * 0.25 = 2.
    ASSERT_TRUE(ClosestHeightOnTriangle(inside, a, b, c, h));
    EXPECT_FLOAT_EQ(2.0f, h);
    // u is -0.00005, within the 0.0001 tolerance; the next point has u at -0.001 and falls outside
    // it.
    const float justOutside[3] = { 0.5f, 0, -0.00005f };
    EXPECT_TRUE(ClosestHeightOnTriangle(justOutside, a, b, c, h));
    const float outside[3] = { 0.5f, 0, -0.001f };
    EXPECT_FALSE(ClosestHeightOnTriangle(outside, a, b, c, h));
}

TEST(NavGeometry, PointInConvexPolygonCountsTheBoundaryAsInside)
{
    // The second point lies on an edge and the third on a corner, which pins down the strict
    // comparison in the side test.
    const float points[][3] = { { 0.5f, 0, 0.5f }, { 0.0f, 0, 0.5f }, { 1.0f, 0, 1.0f }, { 1.01f, 0, 0.5f } };
    const bool expected[] = { true, true, true, false };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], PointInConvexPolygon(points[i], kSquare, 4)) << i;
}

TEST(NavGeometry, EdgeDistancesAndInsideFlag)
{
    float ed[4], et[4];
    // Straight above the middle of edge 1 in z, one unit away, so the nearest point is halfway
    // along it.
    const float p[3] = { 0.5f, 0, 2.0f };
    EXPECT_FALSE(SquaredDistancesToPolygonEdges(p, kSquare, 4, ed, et));
    // Edge 1 runs from (0, 1) to (1, 1).
    EXPECT_FLOAT_EQ(1.0f, ed[1]);
    EXPECT_FLOAT_EQ(0.5f, et[1]);
    const float centre[3] = { 0.5f, 0, 0.5f };
    EXPECT_TRUE(SquaredDistancesToPolygonEdges(centre, kSquare, 4, ed, et));
}

TEST(NavGeometry, ClipSegmentByPolygon)
{
    float tmin, tmax;
    int enter, leave;
    const float a[3] = { 0.25f, 0, 0.5f }, b[3] = { 0.75f, 0, 0.5f };
    ASSERT_TRUE(ClipSegmentByPolygon2D(a, b, kSquare, 4, tmin, tmax, enter, leave));
    // Exact comparison is fine because a segment wholly inside never replaces the initial 0 and 1,
    // and the edge indices stay at -1.
    EXPECT_EQ(0.0f, tmin);
    EXPECT_EQ(1.0f, tmax);
    EXPECT_EQ(-1, enter);
    EXPECT_EQ(-1, leave);

    // The segment spans 4 units in x, entering at x 0 after 1 / 4 of its length and leaving at x 1
    // after 2 / 4.
    const float c[3] = { -1.0f, 0, 0.5f }, d[3] = { 3.0f, 0, 0.5f };
    ASSERT_TRUE(ClipSegmentByPolygon2D(c, d, kSquare, 4, tmin, tmax, enter, leave));
    EXPECT_FLOAT_EQ(0.25f, tmin);
    EXPECT_FLOAT_EQ(0.5f, tmax);
    EXPECT_EQ(0, enter); // (0, 0) -> (0, 1)
    EXPECT_EQ(2, leave); // (1, 1) -> (1, 0)

    // Runs parallel to edge 1 but on its outer side, so the parallel branch must reject it.
    const float e[3] = { -1.0f, 0, 2.0f }, f[3] = { 3.0f, 0, 2.0f };
    EXPECT_FALSE(ClipSegmentByPolygon2D(e, f, kSquare, 4, tmin, tmax, enter, leave));
}

TEST(NavGeometry, TouchingPolygonsDoNotOverlap)
{
    // Shares only the edge at x 1 with the square; the second shape reaches back to 0.9, an
    // overlap well above the epsilon.
    const float right[] = { 1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0 };
    const float shifted[] = { 0.9f, 0, 0, 0.9f, 0, 1, 2, 0, 1, 2, 0, 0 };
    EXPECT_FALSE(PolygonsOverlap2D(kSquare, 4, right, 4));
    EXPECT_TRUE(PolygonsOverlap2D(kSquare, 4, shifted, 4));
}

TEST(NavGeometry, ClosestPointOnTriangleRegions)
{
    const float a[3] = { 0, 0, 0 }, b[3] = { 2, 0, 0 }, c[3] = { 0, 0, 2 };
    struct Case { float p[3]; float expected[3]; };
    // In order, the cases land on vertex a, vertex b, edge ab, edge bc and the face. The last has
    // weights 8, 4 and 4 for a, b and c, so v and w are both 0.25 and the height of 3 is projected
    // away.
    const Case cases[] = {
        { { -1, 0, -1 }, { 0, 0, 0 } },
        { { 3, 0, -1 }, { 2, 0, 0 } },
        { { 1, 0, -1 }, { 1, 0, 0 } },
        { { 2, 0, 2 }, { 1, 0, 1 } },
        { { 0.5f, 3, 0.5f }, { 0.5f, 0, 0.5f } },
    };
    for (const Case& k : cases)
    {
        float closest[3];
        ClosestPointOnTriangle(closest, k.p, a, b, c);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(k.expected[i], closest[i]);
    }
}
