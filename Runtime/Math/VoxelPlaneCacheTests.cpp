/*
 * Exercises the voxel cache from its static helpers up to stored entries. Two tables pin down how
 * positions become voxels and how directions become indices, including ties and negative values.
 * The later tests insert and look up through the public interface, covering replacement, growth of
 * the table and refused positions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include "Runtime/Math/VoxelPlaneCache.h"

namespace
{
VoxelPlaneCache::Voxel VoxelOf(const Vector3f& p, float s = 1.0f)
{
    // The success flag is dropped, so this suits only positions known to be in range.
    VoxelPlaneCache::Voxel v;
    VoxelPlaneCache::CalculateVoxel(p, s, v);
    return v;
}

bool SameVoxel(const VoxelPlaneCache::Voxel& a, const VoxelPlaneCache::Voxel& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}

TEST(VoxelPlaneCache, VoxelsAreFourTimesTallerAndFloorDownwards)
{
    struct Case { Vector3f p; float size; int x, y, z; };
    // In the last row a size of 2 makes voxels 8 tall: 5 / 2 = 2.5 gives 2, 9 / 8 = 1.125 gives 1,
    // and -5 / 2 = -2.5 gives -3. Truncation instead of floor would give -2 there.
    const Case cases[] = {
        { Vector3f(0.5f, 3.9f, 0.5f), 1.0f, 0, 0, 0 },
        { Vector3f(0.9f, 0.1f, 0.9f), 1.0f, 0, 0, 0 },
        { Vector3f(0.5f, 4.0f, 0.5f), 1.0f, 0, 1, 0 },
        { Vector3f(-0.1f, -0.1f, -0.1f), 1.0f, -1, -1, -1 },
        { Vector3f(5.0f, 9.0f, -5.0f), 2.0f, 2, 1, -3 },
    };
    for (const Case& c : cases)
    {
        VoxelPlaneCache::Voxel v = VoxelOf(c.p, c.size);
        EXPECT_EQ(c.x, v.x);
        EXPECT_EQ(c.y, v.y);
        EXPECT_EQ(c.z, v.z);
    }
    EXPECT_TRUE(SameVoxel(VoxelOf(Vector3f(0.5f, 3.9f, 0.5f)), VoxelOf(Vector3f(0.9f, 0.1f, 0.9f))));
}

TEST(VoxelPlaneCache, DirectionIndexTable)
{
    struct Case { Vector3f d; int index; };
    // Equal magnitudes favour the earlier axis: (1, 1, 0) counts as x, and (0, -2, 2) as negative
    // y.
    const Case cases[] = {
        { Vector3f(1, 1, 0), 0 },
        { Vector3f(1, 0.5f, 0), 0 },
        { Vector3f(-1, 1, 0), 1 },
        { Vector3f(0, 0, 0), 1 },
        { Vector3f(0, 2, 1), 2 },
        { Vector3f(0, -2, 2), 3 },
        { Vector3f(0.1f, 0.2f, 3), 4 },
        { Vector3f(0.1f, 0.2f, -3), 5 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, VoxelPlaneCache::CalculateDirectionIndex(c.d)) << c.d.x << " " << c.d.y << " " << c.d.z;
}

TEST(VoxelPlaneCache, InsertReplacesAndFindsPerDirection)
{
    VoxelPlaneCache cache;
    EXPECT_GE(cache.bucket_count(), 32u);
    Vector3f p(0.5f, 0.5f, 0.5f), up(0, 1, 0);
    EXPECT_TRUE(cache.Insert(p, up, Plane(0, 1, 0, 1), 3, 4, 1.0f));
    // A different point in the same voxel and a longer vector along the same axis produce the same
    // key, so this replaces the first entry and the size stays 1.
    EXPECT_TRUE(cache.Insert(Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0, 5, 0), Plane(1, 0, 0, 2), 5, 6, 1.0f));
    EXPECT_EQ(1u, cache.size());

    Plane plane;
    int a = 0, b = 0;
    ASSERT_TRUE(cache.Find(p, up, plane, a, b, 1.0f));
    EXPECT_EQ(Vector3f(1, 0, 0), plane.normal);
    EXPECT_EQ(2.0f, plane.distance);
    EXPECT_EQ(5, a);
    EXPECT_EQ(6, b);
    // Another direction or another voxel misses.
    EXPECT_FALSE(cache.Find(p, Vector3f(0, -1, 0), plane, a, b, 1.0f));
    EXPECT_FALSE(cache.Find(Vector3f(1.5f, 0.5f, 0.5f), up, plane, a, b, 1.0f));
}

TEST(VoxelPlaneCache, OriginVoxelIsAnOrdinaryKey)
{
    // The key of voxel (0, 0, 0) with direction 0 must survive growth of the table.
    VoxelPlaneCache cache;
    ASSERT_TRUE(cache.Insert(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), Plane(0, 0, 1, 7), 1, 2, 1.0f));
    // Each i has its own x coordinate, so these are 499 distinct voxels and none is the origin.
    // Together with the first entry that makes 500, far beyond the initial reservation.
    for (int i = 1; i < 500; ++i)
        ASSERT_TRUE(cache.Insert(Vector3f(float(i), float(i % 7) * 4.0f, float(-i)), Vector3f(0, 0, 1), Plane(), i, i, 1.0f));
    EXPECT_EQ(500u, cache.size());
    Plane plane;
    int a = 0, b = 0;
    // Looks up through another point of the origin voxel, so the match depends on the voxel and
    // not on the exact position.
    ASSERT_TRUE(cache.Find(Vector3f(0.1f, 0.1f, 0.1f), Vector3f(1, 0, 0), plane, a, b, 1.0f));
    EXPECT_EQ(7.0f, plane.distance);
    EXPECT_EQ(1, a);
    EXPECT_EQ(2, b);
}

TEST(VoxelPlaneCache, SaturatingAndNonFinitePositionsAreRefused)
{
    VoxelPlaneCache cache;
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3f bad[] = {
        Vector3f(inf, inf, inf),             // would be the empty key's voxel
        Vector3f(3e9f, 0, 0),
        Vector3f(0, -1e20f, 0),
        Vector3f(std::nanf(""), 0, 0),
    };
    for (const Vector3f& p : bad)
    {
        EXPECT_FALSE(cache.Insert(p, Vector3f(1, 0, 0), Plane(), 1, 1, 1.0f));
        Plane plane;
        // Left unset on purpose of the miss: Find does not write them when it returns false.
        int a, b;
        EXPECT_FALSE(cache.Find(p, Vector3f(1, 0, 0), plane, a, b, 1.0f));
    }
    EXPECT_EQ(0u, cache.size());
    VoxelPlaneCache::Voxel v;
    EXPECT_FALSE(VoxelPlaneCache::CalculateVoxel(Vector3f(3e9f, 0, 0), 1.0f, v));
    // The coordinate is saturated even though the call reports failure.
    EXPECT_EQ(INT_MAX, v.x);
    // Large but representable coordinates still work.
    EXPECT_TRUE(cache.Insert(Vector3f(2e9f, 0, 0), Vector3f(1, 0, 0), Plane(), 1, 1, 1.0f));
}
