#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
const Vector3f kQuad[4] = { Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(1, 1, 0), Vector3f(-1, 1, 0) };

void CubeCorners(const Vector3f& mn, const Vector3f& mx, Vector3f corners[8])
{
    MinMaxAABB(mn, mx).GetVertices(corners);
}
}

TEST(FrustumGeometry, CornersOfAnOrthographicVolume)
{
    Matrix4x4f ortho, inverse;
    ortho.SetOrtho(-4, 4, -2, 2, 1, 11);
    ASSERT_TRUE(Matrix4x4f::InvertFull(ortho, inverse));
    Vector3f c[8];
    GetFrustumCorners(inverse, c);
    // View space looks down -z: near plane at z = -1, far at z = -11.
    const Vector3f expected[8] = {
        { -4, -2, -1 }, { 4, -2, -1 }, { 4, 2, -1 }, { -4, 2, -1 },
        { -4, -2, -11 }, { 4, -2, -11 }, { 4, 2, -11 }, { -4, 2, -11 },
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(CompareApproximately(expected[i], c[i], 1e-4f)) << i << ": " << c[i].x << " " << c[i].y << " " << c[i].z;

    Matrix4x4f zeroW;
    zeroW.SetZero();
    GetFrustumCorners(zeroW, c);
    EXPECT_EQ(Vector3f(0, 0, 0), c[3]);
}

TEST(FrustumGeometry, SliceInterpolatesNearToFar)
{
    Vector3f c[8], s[8];
    CubeCorners(Vector3f(0, 0, 0), Vector3f(1, 1, 10), c);
    GetFrustumSlice(c, 0.0f, 1.0f, s);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], s[i]);
    GetFrustumSlice(c, 0.25f, 0.5f, s);
    EXPECT_FLOAT_EQ(2.5f, s[0].z);
    EXPECT_FLOAT_EQ(5.0f, s[6].z);
}

TEST(FrustumGeometry, ClipPolygonTable)
{
    struct Case
    {
        Plane plane;
        int count;
        bool result;
        int cuts;
    };
    const Case cases[] = {
        { Plane(0, 0, 1, 5), 4, true, 0 },     // fully in front
        { Plane(0, 0, 1, -5), 0, false, 0 },   // fully behind
        { Plane(1, 0, 0, 0), 4, true, 2 },     // cut through the middle
        { Plane(0, 0, 1, 0), 4, true, 0 },     // lying in the plane: kept
        // Through two corners: each on-plane corner comes out as a crossing and as a vertex.
        { Plane(Normalize(Vector3f(1, 1, 0)), 0), 5, true, 2 },
    };
    for (const Case& c : cases)
    {
        Vector3f out[8], cuts[8];
        uint8_t count = 77, cutCount = 0;
        EXPECT_EQ(c.result, ClipPolygonByPlane(4, kQuad, c.plane, &count, out, &cutCount, cuts));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.cuts, cutCount);
        for (int i = 0; i < count; ++i)
            EXPECT_GE(c.plane.GetDistanceToPoint(out[i]), -1e-6f);
    }

    // Untouched: the output starts at v1.
    Vector3f out[8], cuts[8];
    uint8_t count = 0, cutCount = 0;
    ClipPolygonByPlane(4, kQuad, Plane(0, 0, 1, 5), &count, out, &cutCount, cuts);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kQuad[(i + 1) % 4], out[i]);

    // Cut through the middle: crossing points land in the output and the cut list.
    cutCount = 3;
    ClipPolygonByPlane(4, kQuad, Plane(1, 0, 0, 0), &count, out, &cutCount, cuts);
    EXPECT_EQ(5, cutCount);
    EXPECT_EQ(Vector3f(0, -1, 0), cuts[3]);
    EXPECT_EQ(Vector3f(0, 1, 0), cuts[4]);
    EXPECT_EQ(Vector3f(0, -1, 0), out[0]);
    EXPECT_EQ(Vector3f(1, -1, 0), out[1]);

    // Fewer than three vertices.
    EXPECT_FALSE(ClipPolygonByPlane(2, kQuad, Plane(0, 0, 1, 5), &count, out, &cutCount, cuts));
    EXPECT_EQ(0, count);
}

TEST(FrustumGeometry, ClipStopsAtCapacity)
{
    Vector3f out[2], cuts[1];
    uint8_t count = 0, cutCount = 0;
    EXPECT_TRUE(ClipPolygonByPlane(4, kQuad, Plane(1, 0, 0, 0), &count, out, &cutCount, cuts, 2, 1));
    EXPECT_EQ(2, count);
    EXPECT_EQ(1, cutCount);
}

TEST(FrustumGeometry, ProjectedBoundsClampXYOnly)
{
    Matrix4x4f proj;
    proj.SetPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    // A quad in front of the camera at z = -2, half of it beyond the right edge.
    const Vector3f quad[4] = { Vector3f(0, -1, -2), Vector3f(4, -1, -2), Vector3f(4, 1, -2), Vector3f(0, 1, -2) };
    const uint8_t counts[1] = { 4 };
    MinMaxAABB bounds;
    CalculateProjectedBounds(quad, counts, 1, Plane(0, 0, -1, -1), proj, bounds);
    EXPECT_FLOAT_EQ(0.0f, bounds.m_Min.x);
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Max.x);
    EXPECT_FLOAT_EQ(-0.5f, bounds.m_Min.y);
    EXPECT_FLOAT_EQ(0.5f, bounds.m_Max.y);
    EXPECT_GT(bounds.m_Max.z, 0.0f);

    // Entirely behind the plane: nothing survives and the empty box stays empty.
    MinMaxAABB off;
    CalculateProjectedBounds(quad, counts, 1, Plane(0, 0, 1, -10), proj, off);
    EXPECT_FALSE(off.IsValid());
    EXPECT_GE(off.m_Min.x, -1.0f);
    EXPECT_LE(off.m_Max.y, 1.0f);

    // Entirely right of the screen: the clamp leaves an inverted box.
    const Vector3f right[4] = { Vector3f(6, -1, -2), Vector3f(8, -1, -2), Vector3f(8, 1, -2), Vector3f(6, 1, -2) };
    MinMaxAABB inverted;
    CalculateProjectedBounds(right, counts, 1, Plane(0, 0, -1, -1), proj, inverted);
    EXPECT_FLOAT_EQ(3.0f, inverted.m_Min.x);
    EXPECT_FLOAT_EQ(1.0f, inverted.m_Max.x);
}

TEST(FrustumGeometry, ProjectedBoundsIgnoresPolygonsPastCapacity)
{
    // 100 triangles, past the 64 polygons and 128 vertices of the clip buffer.
    Vector3f tris[300];
    uint8_t counts[100];
    for (int i = 0; i < 100; ++i)
    {
        float x = i < 50 ? 0.0f : 0.5f;
        tris[3 * i] = Vector3f(x, 0, 0);
        tris[3 * i + 1] = Vector3f(x + 0.1f, 0, 0);
        tris[3 * i + 2] = Vector3f(x, 0.1f, 0);
        counts[i] = 3;
    }
    MinMaxAABB bounds;
    CalculateProjectedBounds(tris, counts, 100, Plane(0, 0, 1, 1), Matrix4x4f::identity, bounds);
    EXPECT_FLOAT_EQ(0.0f, bounds.m_Min.x);
    // 42 triangles fit in 128 vertices, all from the first 50.
    EXPECT_FLOAT_EQ(0.1f, bounds.m_Max.x);
}

TEST(FrustumGeometry, LightHullInsideAndOutsideTheScene)
{
    Vector3f corners[8];
    CubeCorners(Vector3f(-1, -1, -1), Vector3f(1, 1, 1), corners);
    Vector3f light = Normalize(Vector3f(0, -1, 0));

    dynamic_array<Vector3f> points;
    CalculateLightHull(corners, light, MinMaxAABB(Vector3f(-10, -10, -10), Vector3f(10, 10, 10)), points);
    ASSERT_EQ(48u, points.size());
    for (size_t i = 0; i < points.size(); i += 2)
    {
        // Extruded against the light direction up to the box's top.
        EXPECT_EQ(points[i].x, points[i + 1].x);
        EXPECT_FLOAT_EQ(10.0f, points[i + 1].y);
    }
    // Each corner three times.
    for (int k = 0; k < 8; ++k)
    {
        int n = 0;
        for (size_t i = 0; i < points.size(); i += 2)
            n += points[i] == corners[k];
        EXPECT_EQ(3, n);
    }

    dynamic_array<Vector3f> none;
    CalculateLightHull(corners, light, MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), none);
    EXPECT_TRUE(none.empty());

    // A scene box cutting the frustum in half: every point lies within the box.
    dynamic_array<Vector3f> half;
    MinMaxAABB box(Vector3f(0, -10, -10), Vector3f(10, 10, 10));
    CalculateLightHull(corners, light, box, half);
    ASSERT_FALSE(half.empty());
    for (const Vector3f& p : half)
        EXPECT_GE(p.x, -1e-5f);
}

TEST(FrustumGeometry, BoundingSphereCandidates)
{
    // Long thin slice: the far face's diagonal sphere contains the near corners.
    Vector3f c[8];
    const Vector3f nearFace[4] = { { -0.1f, -0.1f, 0 }, { 0.1f, -0.1f, 0 }, { 0.1f, 0.1f, 0 }, { -0.1f, 0.1f, 0 } };
    const Vector3f farFace[4] = { { -10, -10, 1 }, { 10, -10, 1 }, { 10, 10, 1 }, { -10, 10, 1 } };
    for (int i = 0; i < 4; ++i)
    {
        c[i] = nearFace[i];
        c[i + 4] = farFace[i];
    }
    Vector3f center;
    float radius;
    CalculateFrustumBoundingSphere(c, &center, &radius);
    Vector3f mid = (c[5] + c[7]) * 0.5f;
    EXPECT_EQ(mid, center);
    EXPECT_FLOAT_EQ(Magnitude(c[5] - mid), radius);

    // A cube: the long diagonal 0-6 holds the other one.
    CubeCorners(Vector3f(-1, -1, -1), Vector3f(1, 1, 1), c);
    CalculateFrustumBoundingSphere(c, &center, &radius);
    EXPECT_TRUE(CompareApproximately(Vector3f(0, 0, 0), center, 1e-6f));
    EXPECT_FLOAT_EQ(std::sqrt(3.0f), radius);

    // Slices of a perspective frustum (60 degrees, aspect 1.5, near 0.3, far 150), near and
    // far ones, where a sphere through corners 0, 3, 5 and 7 need not hold the other four:
    // every corner lies inside (1e-4 relative), and the sphere is no larger than the box's.
    Matrix4x4f projection, clipToWorld;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
    Matrix4x4f::InvertFull(projection, clipToWorld);
    Vector3f frustum[8];
    GetFrustumCorners(clipToWorld, frustum);
    const float fractions[][2] = { { 0.0f, 1.0f / 15.0f }, { 1.0f / 15.0f, 3.0f / 15.0f }, { 3.0f / 15.0f, 7.0f / 15.0f },
        { 7.0f / 15.0f, 1.0f }, { 0.0f, 0.001f }, { 0.5f, 0.5001f } };
    for (const auto& f : fractions)
    {
        GetFrustumSlice(frustum, f[0], f[1], c);
        CalculateFrustumBoundingSphere(c, &center, &radius);
        MinMaxAABB box;
        for (const Vector3f& p : c)
        {
            box.Encapsulate(p);
            EXPECT_LE(Magnitude(p - center), radius * (1.0f + 1e-4f)) << f[0] << " " << f[1];
        }
        EXPECT_LE(radius, Magnitude(box.GetExtent()) * (1.0f + 1e-4f)) << f[0] << " " << f[1];
    }
}

TEST(FrustumGeometry, SphereFrom4Points)
{
    const Vector3f pts[4] = { Vector3f(3, 0, 0), Vector3f(-1, 0, 0), Vector3f(1, 2, 0), Vector3f(1, 0, 2) };
    Vector3f center;
    float radius;
    CalculateSphereFrom4Points(pts, &center, &radius);
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 0, 0), center, 1e-5f));
    EXPECT_NEAR(2.0f, radius, 1e-5f);
}
