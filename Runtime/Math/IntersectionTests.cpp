/*
 * Checks the box, ray, plane and transform functions against small tables of hand-worked cases,
 * most of them placed on or just beside a boundary. The table tests loop over local Case structs
 * and compare results with the expected columns. Fast box transforms are also compared with the
 * corner-by-corner version on random affine matrices. The tests share just one constant box, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Built from centre and extent, so it spans -1 to 1 on each axis and its sides are 2 long.
const AABB kUnitBox(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
}

// Pins down two different corner orders, so code that indexes corners cannot swap one box type for
// the other.
TEST(AABB, CornerOrders)
{
    Vector3f v[8];
    // Here the index bits choose the signs: bit 0 is x, bit 1 is y and bit 2 is z. Index 4
    // therefore has only z positive, giving (-1, -2, 3).
    AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 3)).GetVertices(v);
    EXPECT_EQ(Vector3f(-1, -2, -3), v[0]);
    EXPECT_EQ(Vector3f(1, -2, -3), v[1]);
    EXPECT_EQ(Vector3f(-1, 2, -3), v[2]);
    EXPECT_EQ(Vector3f(1, 2, 3), v[7]);
    EXPECT_EQ(Vector3f(-1, -2, 3), v[4]);

    MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)).GetVertices(v);
    // This order walks around the low z face and then the high z face, so index 2 is (1, 1, 0),
    // where the bit order would give (0, 1, 0).
    const Vector3f faceOrder[8] = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 1 } };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(faceOrder[i], v[i]) << i;
}

TEST(AABB, InsideDistanceAndClosestPointTable)
{
    // For an outside point the squared distance sums the overshoot per axis: (-2, -3, 0) is 1
    // beyond in x and 2 beyond in y, so 1 + 4 = 5. Points on the surface count as inside with
    // distance 0.
    struct Case { Vector3f point; bool inside; float sqrDistance; Vector3f closest; };
    const Case cases[] = {
        { Vector3f(0, 0, 0), true, 0.0f, Vector3f(0, 0, 0) },
        { Vector3f(1, 0.5f, -1), true, 0.0f, Vector3f(1, 0.5f, -1) },  // on a face and an edge
        { Vector3f(3, 0, 0), false, 4.0f, Vector3f(1, 0, 0) },
        { Vector3f(-2, -3, 0), false, 5.0f, Vector3f(-1, -1, 0) },
        { Vector3f(2, 2, 2), false, 3.0f, Vector3f(1, 1, 1) },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.inside, kUnitBox.IsInside(c.point));
        EXPECT_FLOAT_EQ(c.sqrDistance, CalculateSqrDistance(c.point, kUnitBox));
        Vector3f closest;
        float sqr;
        CalculateClosestPoint(c.point, kUnitBox, closest, sqr);
        EXPECT_EQ(c.closest, closest);
        EXPECT_FLOAT_EQ(c.sqrDistance, sqr);
    }
}

TEST(AABB, EncapsulateAndCombine)
{
    AABB box = kUnitBox;
    // x grows from -1..1 to -1..3, so the centre moves to 1 and the extent becomes 2; y and z stay
    // as they were.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_EQ(Vector3f(1, 0, 0), box.m_Center);
    EXPECT_EQ(Vector3f(2, 1, 1), box.m_Extent);

    // A default MinMaxAABB is invalid and acts as the neutral element of combining. It is tried on
    // both sides, and two empty boxes must stay invalid rather than turn into a box at the origin.
    MinMaxAABB empty, valid(Vector3f(-1, 0, 0), Vector3f(1, 2, 3)), other(Vector3f(5, -1, 0), Vector3f(6, 0, 1)), out;
    EXPECT_FALSE(empty.IsValid());
    CombineMinMaxAABB(out, empty, valid);
    EXPECT_EQ(valid.m_Min, out.m_Min);
    EXPECT_EQ(valid.m_Max, out.m_Max);
    CombineMinMaxAABB(out, valid, empty);
    EXPECT_EQ(valid.m_Max, out.m_Max);
    CombineMinMaxAABB(out, empty, empty);
    EXPECT_FALSE(out.IsValid());
    CombineMinMaxAABB(out, valid, other);
    EXPECT_EQ(Vector3f(-1, -1, 0), out.m_Min);
    EXPECT_EQ(Vector3f(6, 2, 3), out.m_Max);
}

TEST(AABB, IntersectAABBAndSphereTouchingTable)
{
    // The two flags differ only where a centre distance equals the sum of the extents, as with 2 =
    // 1 + 1 for the shared face.
    struct Case { AABB other; bool touching; bool strict; };
    const Case cases[] = {
        { AABB(Vector3f(2, 0, 0), Vector3f(1, 1, 1)), true, false },   // shares a face
        { AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1)), true, true },
        { AABB(Vector3f(2.01f, 0, 0), Vector3f(1, 1, 1)), false, false },
        { AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), true, true },     // a point at the centre
        { AABB(Vector3f(0, 2, 2), Vector3f(1, 1, 1)), true, false },    // shares an edge
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.touching, IntersectAABBAABB(kUnitBox, c.other));
        EXPECT_EQ(c.strict, IntersectAABBAABBStrict(kUnitBox, c.other));
    }

    // The squared distance from x = 3 to the face at x = 1 is 4, and 4 < 2 * 2 is false. Radius
    // 2.001 gives 4.004 and passes.
    EXPECT_FALSE(IntersectAABBSphere(kUnitBox, Vector4f(3, 0, 0, 2)));   // just touches
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Vector4f(3, 0, 0, 2.001f)));
    // A centre inside the box has distance 0, so any radius whose square is above 0 intersects.
    EXPECT_TRUE(IntersectAABBSphere(kUnitBox, Vector4f(0, 0, 0, 0.1f)));
}

TEST(AABB, PlaneCullingTable)
{
    // The box's farthest corner along +x is at x = 1.
    struct Case { Plane plane; bool visible; };
    // Along the diagonal normal the box reaches 1 / sqrt(2) + 1 / sqrt(2) = 1.41421. The small
    // offsets put the plane just to either side of that corner while leaving room for float
    // rounding.
    const Case cases[] = {
        { Plane(1, 0, 0, -1), true },          // farthest corner exactly on the plane
        { Plane(1, 0, 0, -1.001f), false },    // slightly behind
        { Plane(-1, 0, 0, 5), true },
        { Plane(Normalize(Vector3f(1, 1, 0)), -1.4142135f + 1e-5f), true },
        { Plane(Normalize(Vector3f(1, 1, 0)), -1.4142135f - 1e-4f), false },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.visible, IntersectAABBPlanes(kUnitBox, &c.plane, 1));
        // Mask 1 selects plane 0 alone and must agree with a count of 1.
        EXPECT_EQ(c.visible, IntersectAABBPlanesMasked(kUnitBox, &c.plane, 1));
    }
    // The plane passed here would reject the box, so a true result shows that a count of 0 tests
    // nothing.
    EXPECT_TRUE(IntersectAABBPlanes(kUnitBox, &cases[1].plane, 0));
}

TEST(AABB, MaskedPlanesReadOnlySelectedPlanes)
{
    // Planes 0, 1, 3.. reject everything; plane 2 accepts.
    Plane planes[6];
    // The box reaches x = 1, and 1 - 100 is negative, so it lies wholly behind these planes.
    for (Plane& p : planes)
        p = Plane(1, 0, 0, -100);
    planes[2] = Plane(1, 0, 0, 100);
    // With an empty mask the null pointer is never dereferenced.
    EXPECT_TRUE(IntersectAABBPlanesMasked(kUnitBox, nullptr, 0));
    EXPECT_TRUE(IntersectAABBPlanesMasked(kUnitBox, planes, 0b100));
    // Bit 1 selects a rejecting plane, and one rejection is enough even though plane 2 accepts.
    EXPECT_FALSE(IntersectAABBPlanesMasked(kUnitBox, planes, 0b110));
    EXPECT_FALSE(IntersectAABBFrustum(kUnitBox, planes));

    EXPECT_EQ(63u, GetPlaneSetMask(6));
    EXPECT_EQ(7u, GetPlaneSetMask(3));
    EXPECT_EQ(0u, GetPlaneSetMask(0));
    // Counts of 32 or more saturate to all bits set.
    EXPECT_EQ(0xFFFFFFFFu, GetPlaneSetMask(40));
    EXPECT_TRUE(IntersectAABBPlaneSet(planes + 2, 1, kUnitBox));
    EXPECT_FALSE(IntersectAABBPlaneSet(planes, 3, kUnitBox));

    EXPECT_TRUE(IntersectSpherePlanes(Vector3f(0, 0, 0), 1.0f, planes + 2, 1));
    EXPECT_FALSE(IntersectSphereFrustum(Vector3f(0, 0, 0), 1.0f, planes));
    // This plane is x = -1 facing +x. A unit sphere at x = -2 gives -2 + 1 + 1 = 0, which is not
    // behind; at -2.01 the sum is -0.01 and it is culled.
    Plane touching(1, 0, 0, 1);
    EXPECT_TRUE(IntersectSpherePlanes(Vector3f(-2, 0, 0), 1.0f, &touching, 1));
    EXPECT_FALSE(IntersectSpherePlanes(Vector3f(-2.01f, 0, 0), 1.0f, &touching, 1));
}

TEST(AABB, RaySlabTestTable)
{
    // t0 and t1 are multiples of the direction vector, not lengths: the box lies 4 to 6 units
    // ahead, so direction (2, 0, 0) gives 2 and 3.
    struct Case { Ray ray; bool hit; float t0; float t1; };
    const Case cases[] = {
        { Ray(Vector3f(-5, 0, 0), Vector3f(1, 0, 0)), true, 4.0f, 6.0f },
        { Ray(Vector3f(-5, 0, 0), Vector3f(2, 0, 0)), true, 2.0f, 3.0f },     // distances in direction lengths
        { Ray(Vector3f(0, 0, 0), Vector3f(0, 1, 0)), true, -1.0f, 1.0f },     // origin inside
        { Ray(Vector3f(5, 0, 0), Vector3f(1, 0, 0)), false, 0, 0 },           // box behind
        { Ray(Vector3f(-5, 2, 0), Vector3f(1, 0, 0)), false, 0, 0 },          // parallel, outside the y slab
        { Ray(Vector3f(-5, 0.5f, 0.5f), Vector3f(1, 0, 0)), true, 4.0f, 6.0f },// parallel, inside: unrestricted
        { Ray(Vector3f(-5, -5, 0), Vector3f(1, 1, 0)), true, 4.0f, 6.0f },
    };
    for (const Case& c : cases)
    {
        float t0 = 99, t1 = 99;
        bool hit = IntersectRayAABB(c.ray, kUnitBox, &t0, &t1);
        EXPECT_EQ(c.hit, hit) << c.ray.m_Origin.x << " " << c.ray.m_Origin.y;
        // The outputs are compared only when a hit was both expected and reported, because a miss
        // leaves them at 99.
        if (hit && c.hit)
        {
            EXPECT_FLOAT_EQ(c.t0, t0);
            EXPECT_FLOAT_EQ(c.t1, t1);
            float entry = 0;
            EXPECT_TRUE(IntersectRayAABB(c.ray, kUnitBox, &entry));
            EXPECT_FLOAT_EQ(c.t0, entry);
        }
    }
}

TEST(AABB, SegmentPlaneTable)
{
    // The plane is y = 0 with its normal up. From (0, 2, 0) to (4, -2, 0), k is -4 and t is -2 /
    // -4 = 0.5, giving (2, 0, 0).
    Plane ground(0, 1, 0, 0);
    struct Case { Vector3f p0, p1; bool hit; Vector3f point; };
    const Case cases[] = {
        { Vector3f(0, -1, 0), Vector3f(0, 3, 0), true, Vector3f(0, 0, 0) },
        { Vector3f(1, 1, 0), Vector3f(1, 2, 0), false, Vector3f() },           // same side
        { Vector3f(0, 0, 0), Vector3f(5, 0, 0), false, Vector3f() },           // lies in the plane
        { Vector3f(0, 2, 0), Vector3f(4, -2, 0), true, Vector3f(2, 0, 0) },
        { Vector3f(0, 1, 0), Vector3f(1e-7f, 1 - 1e-7f, 0), false, Vector3f() }, // nearly parallel
    };
    for (const Case& c : cases)
    {
        Vector3f q(9, 9, 9);
        EXPECT_EQ(c.hit, IntersectSegmentPlane(c.p0, c.p1, ground, &q));
        if (c.hit)
        {
            EXPECT_TRUE(CompareApproximately(c.point, q, 1e-6f));
        }
    }
}

TEST(AABB, TransformsAgreeWithTheCornerMethod)
{
    // A quarter turn about z swaps the x and y extents, (1, 2, 3) to (2, 1, 3), and takes the
    // centre (1, 0, 0) to (0, 1, 0) before (1, 2, 3) is added.
    Matrix4x4f rotZ;
    rotZ.SetTR(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::zAxis, kPI * 0.5f));
    AABB box(Vector3f(1, 0, 0), Vector3f(1, 2, 3)), out;
    TransformAABB(box, rotZ, out);
    EXPECT_NEAR(2.0f, out.m_Extent.x, 1e-5f);
    EXPECT_NEAR(1.0f, out.m_Extent.y, 1e-5f);
    EXPECT_NEAR(3.0f, out.m_Extent.z, 1e-5f);
    EXPECT_TRUE(CompareApproximately(Vector3f(1, 3, 3), out.m_Center, 1e-5f));

    // The fixed seed makes a failing matrix come back on the next run.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> d(-2, 2);
    for (int i = 0; i < 50; ++i)
    {
        Matrix4x4f m;
        // k + k / 3 skips every fourth slot: 0, 1, 2, 4, 5, 6, 8 and so on up to 14. The bottom
        // row is then set to 0, 0, 0, 1 to keep the matrix affine.
        for (int k = 0; k < 12; ++k)
            m.m_Data[k + (k / 3)] = d(rng);
        m.m_Data[3] = m.m_Data[7] = m.m_Data[11] = 0;
        m.m_Data[15] = 1;
        // Abs keeps the random extents from being negative.
        AABB b(Vector3f(d(rng), d(rng), d(rng)), Abs(Vector3f(d(rng), d(rng), d(rng)))), fast, slow;
        TransformAABB(b, m, fast);
        TransformAABBSlow(b, m, slow);
        EXPECT_TRUE(CompareApproximately(fast.m_Center, slow.m_Center, 1e-4f));
        EXPECT_TRUE(CompareApproximately(fast.m_Extent, slow.m_Extent, 1e-4f));
    }

    Quaternionf q = Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f));
    Vector3f pos(3, -1, 2);
    AABB world, local, viaMatrix;
    TransformAABBByPositionRotation(box, pos, q, world);
    Matrix4x4f tr;
    tr.SetTR(pos, q);
    TransformAABB(box, tr, viaMatrix);
    EXPECT_TRUE(CompareApproximately(viaMatrix.m_Center, world.m_Center, 1e-5f));
    EXPECT_TRUE(CompareApproximately(viaMatrix.m_Extent, world.m_Extent, 1e-5f));
    // Only the centre survives the round trip. Each transform encloses a rotated box in a new
    // axis-aligned one, so the extents are checked for not shrinking instead of for equality.
    InverseTransformAABB(world, pos, q, local);
    EXPECT_TRUE(CompareApproximately(box.m_Center, local.m_Center, 1e-5f));
    // Extents grow through rotation: the inverse box contains the original.
    EXPECT_GE(local.m_Extent.x, box.m_Extent.x - 1e-5f);

    EXPECT_FLOAT_EQ(0.5f, TriangleArea3D(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)));
}
