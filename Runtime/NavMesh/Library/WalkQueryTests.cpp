/*
 * Runs the queries that move over the mesh surface (raycasts, sliding, nearby polygons, wall
 * segments, closest edge) on small flat grids whose results can be worked out by hand. Corridor
 * loads a single tile and makes a query for it; the tests of a partly shared border load two tiles
 * themselves. Beside the geometry, the tests pin down what happens when the output buffer is too
 * small and when the start polygon is zero or excluded.
 */
#include <gtest/gtest.h>
#include <cfloat>
#include <cmath>
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

namespace
{
// The query holds a pointer to mesh, so mesh is declared before it: members are destroyed in
// reverse order, and the query goes first.
struct Corridor
{
    NavMeshTileWriter tile;
    dtTiledMesh mesh;
    MeshQueryPtr query;
    dtAreaFilter filter;

    // Cells are 1 x 1 and start at the origin, so in a one-row corridor cell i covers x from i to
    // i + 1. EXPECT is used because gtest's ASSERT macros return from the function, which a
    // constructor does not allow.
    explicit Corridor(const char* cells, int nx = 5, int nz = 1) : tile(GridTile(0, 0, nx, nz, 1.0f, 0.0f, 0.0f, cells))
    {
        EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
        query.reset(dtMeshQuery::Create(&mesh, 256));
    }
    dtPolyHandle Poly(int i) const { return PolyAt(mesh, 0, i); }
};
}

TEST(WalkQuery, RaycastEndsInsideOrAtAWall)
{
    Corridor c("#####");
    float t, hit[3], normal[3];
    dtPolyHandle path[8];
    int count = 0;
    const float start[3] = { 0.5f, 0, 0.5f };
    const float inside[3] = { 0.75f, 0, 0.25f };
    ASSERT_EQ(NAV_SUCCESS, c.query->Raycast(c.Poly(0), start, inside, &c.filter, &t, hit, normal, path, &count, 8));
    // FLT_MAX means that the ray ended without meeting a wall, and the normal is then zero.
    EXPECT_EQ(FLT_MAX, t);
    EXPECT_EQ(1, count);
    EXPECT_EQ(0.0f, normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);

    // Across three polygons and out through the wall at z = 1.
    const float out[3] = { 2.5f, 0, 1.5f };
    // z rises from 0.5 to 1.5 and meets the wall at z = 1 for t = 0.5. There x is 1.5, in the
    // second cell, so the path holds 2 polygons.
    ASSERT_EQ(NAV_SUCCESS, c.query->Raycast(c.Poly(0), start, out, &c.filter, &t, hit, normal, path, &count, 8));
    EXPECT_FLOAT_EQ(0.5f, t);
    EXPECT_EQ(2, count);
    EXPECT_FLOAT_EQ(1.5f, hit[0]);
    EXPECT_FLOAT_EQ(1.0f, hit[2]);
    EXPECT_FLOAT_EQ(0.0f, normal[0]);
    EXPECT_FLOAT_EQ(-1.0f, normal[2]);

    const float far[3] = { 4.5f, 0, 0.5f };
    // The ray needs five cells and the buffer takes three. The call still counts as a success,
    // with an extra bit for the cut path.
    EXPECT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, c.query->Raycast(c.Poly(0), start, far, &c.filter, &t, hit, normal, path, &count, 3));
    EXPECT_EQ(3, count);
    EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, c.query->Raycast(0, start, far, &c.filter, &t, hit, normal, path, &count, 3));
}

TEST(WalkQuery, RaycastThroughAPartlyCoveredBorder)
{
    NavMeshTileWriter a = GridTile(0, 0, 1, 1, 2.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter b = GridTile(1, 0, 2, 2, 1.0f, 2.0f, 0.0f, "##..");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a, &b }, 2.0f));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAreaFilter filter;
    float t, hit[3], normal[3];
    dtPolyHandle path[8];
    int count = 0;
    // b touches a's edge for z from 0 to 1 only. The ray at z = 0.5 passes through, while the one
    // at z = 1.5 meets a wall at x = 2, after 1 of its 1.5 units.
    const float covered[2][3] = { { 1, 0, 0.5f }, { 2.5f, 0, 0.5f } };
    ASSERT_EQ(NAV_SUCCESS, query->Raycast(PolyAt(mesh, 0, 0), covered[0], covered[1], &filter, &t, hit, normal, path, &count, 8));
    EXPECT_EQ(FLT_MAX, t);
    EXPECT_EQ(2, count);
    const float uncovered[2][3] = { { 1, 0, 1.5f }, { 2.5f, 0, 1.5f } };
    ASSERT_EQ(NAV_SUCCESS, query->Raycast(PolyAt(mesh, 0, 0), uncovered[0], uncovered[1], &filter, &t, hit, normal, path, &count, 8));
    EXPECT_FLOAT_EQ(1.0f / 1.5f, t);
    EXPECT_EQ(1, count);
    EXPECT_FLOAT_EQ(-1.0f, normal[0]);
}

TEST(WalkQuery, RaycastWithCostSumsTheAreaCosts)
{
    Corridor c("13", 2);
    c.filter.areaCost[3] = 3.0f;
    float t, normal[3], cost;
    uint32_t mask = 0;
    const float start[3] = { 0.5f, 0, 0.5f }, end[3] = { 1.5f, 0, 0.5f };
    ASSERT_EQ(NAV_SUCCESS, c.query->RaycastWithCost(c.Poly(0), start, end, &c.filter, &t, normal, &mask, &cost));
    // A ray that arrives gives t = 1 here, not FLT_MAX as in Raycast. It runs 0.5 in each cell, so
    // the cost is 0.5 * 1 + 0.5 * 3 = 2.
    EXPECT_EQ(1.0f, t);
    EXPECT_FLOAT_EQ(0.5f * 1.0f + 0.5f * 3.0f, cost);

    // Out through the side wall: stopped with the wall's normal.
    const float out[3] = { 0.5f, 0, 2.5f };
    ASSERT_EQ(NAV_SUCCESS, c.query->RaycastWithCost(c.Poly(0), start, out, &c.filter, &t, normal, &mask, &cost));
    // z goes from 0.5 to 2.5 and the wall is at 1, so t = 0.5 / 2 = 0.25. The cost covers just the
    // 0.5 units up to the wall.
    EXPECT_FLOAT_EQ(0.25f, t);
    EXPECT_FLOAT_EQ(-1.0f, normal[2]);
    EXPECT_FLOAT_EQ(0.5f, cost);

    // Into a polygon the filter excludes: its flags are the hit mask.
    Corridor d("#x", 2);
    const dtAreaFilter onlyOne(1);
    ASSERT_EQ(NAV_SUCCESS, d.query->RaycastWithCost(d.Poly(0), start, end, &onlyOne, &t, normal, &mask, &cost));
    EXPECT_EQ(2u, mask);
    EXPECT_FLOAT_EQ(0.5f, t);
}

TEST(WalkQuery, SlideAlongSurfaceStopsAtTheWallNearestTheTarget)
{
    Corridor c("###", 3);
    float result[3];
    dtPolyHandle visited[16];
    int count = 0;
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 2.5f, 0, 2.0f };
    ASSERT_EQ(NAV_SUCCESS, c.query->SlideAlongSurface(c.Poly(0), start, target, &c.filter, result, visited, &count, 16));
    // The target lies 1 unit beyond the wall at z = 1, so the result keeps its x and stops at the
    // wall.
    EXPECT_FLOAT_EQ(2.5f, result[0]);
    EXPECT_FLOAT_EQ(1.0f, result[2]);
    ASSERT_EQ(3, count);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.Poly(i), visited[i]);

    const float inside[3] = { 1.5f, 0, 0.25f };
    // A short buffer cuts the list of visited polygons but not the movement: the result still
    // reaches x = 1.5.
    ASSERT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, c.query->SlideAlongSurface(c.Poly(0), start, inside, &c.filter, result, visited, &count, 1));
    EXPECT_EQ(1.5f, result[0]);
    EXPECT_EQ(1, count);
    EXPECT_EQ(c.Poly(0), visited[0]);
    // This filter excludes the polygon the slide starts on, which fails the call.
    const dtAreaFilter excluded(2);
    EXPECT_EQ(NAV_FAILURE, c.query->SlideAlongSurface(c.Poly(0), start, inside, &excluded, result, visited, &count, 16));
}

TEST(WalkQuery, NearbyPolygonsWithinARadius)
{
    Corridor c("#####");
    dtPolyHandle refs[8], parents[8];
    int count = 0;
    // The center is in the middle of cell 2, so the next cells begin 0.5 away and the outer ones
    // 1.5 away. Radius 1.2 therefore finds 3 polygons and 1.6 finds all 5.
    const float center[3] = { 2.5f, 0, 0.5f };
    ASSERT_EQ(NAV_SUCCESS, c.query->CollectNearbyPolygons(c.Poly(2), center, 0.0f, &c.filter, refs, parents, &count, 8));
    ASSERT_EQ(1, count);
    EXPECT_EQ(c.Poly(2), refs[0]);
    ASSERT_EQ(NAV_SUCCESS, c.query->CollectNearbyPolygons(c.Poly(2), center, 1.2f, &c.filter, refs, parents, &count, 8));
    ASSERT_EQ(3, count);
    ASSERT_EQ(NAV_SUCCESS, c.query->CollectNearbyPolygons(c.Poly(2), center, 1.6f, &c.filter, refs, parents, &count, 8));
    ASSERT_EQ(5, count);
    // The start polygon comes first and has no parent, which is shown as 0.
    EXPECT_EQ(0u, parents[0]);
    EXPECT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, c.query->CollectNearbyPolygons(c.Poly(2), center, 1.2f, &c.filter, refs, parents, &count, 2));
    EXPECT_EQ(2, count);
}

TEST(WalkQuery, WallSegmentsOfAHalfSharedBorderEdge)
{
    NavMeshTileWriter a = GridTile(0, 0, 1, 1, 2.0f, 0.0f, 0.0f, "#");
    NavMeshTileWriter b = GridTile(1, 0, 2, 2, 1.0f, 2.0f, 0.0f, "##..");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a, &b }, 2.0f));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAreaFilter filter;
    // A segment is six floats, two points of x, y and z. A nonzero ref marks it as a portal to
    // that polygon, and 0 marks a wall.
    float segments[16 * 6];
    dtPolyHandle refs[16];
    int count = 0;
    ASSERT_EQ(NAV_SUCCESS, query->PolygonWallSegments(PolyAt(mesh, 0, 0), &filter, segments, refs, &count, 16));
    // Three walls, then on edge 2 ((2, 2) -> (2, 0)) the portal over z 0..1 and the wall above it.
    ASSERT_EQ(5, count);
    int portals = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* s = &segments[i * 6];
        if (refs[i] != 0)
        {
            portals++;
            EXPECT_EQ(PolyAt(mesh, 1, 0), refs[i]);
            // Link ranges are stored in bytes, so the portal starts at t = 127 / 255 rather than
            // 0.5. That puts its z at about 1.0039 instead of 1.
            EXPECT_NEAR(2.0f - 2.0f * 127.0f / 255.0f, s[2], 1e-6f);
            EXPECT_FLOAT_EQ(0.0f, s[5]);
        }
        else if (s[0] == 2.0f && s[3] == 2.0f)
        {
            EXPECT_FLOAT_EQ(2.0f, s[2]);
            EXPECT_NEAR(2.0f - 2.0f * 127.0f / 255.0f, s[5], 1e-6f);
        }
    }
    EXPECT_EQ(1, portals);
    // Without refs only walls come back.
    ASSERT_EQ(NAV_SUCCESS, query->PolygonWallSegments(PolyAt(mesh, 0, 0), &filter, segments, nullptr, &count, 16));
    // The portal drops out, but the uncovered part of its edge remains: 3 whole walls + 1 part =
    // 4.
    EXPECT_EQ(4, count);
    EXPECT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, query->PolygonWallSegments(PolyAt(mesh, 0, 0), &filter, segments, nullptr, &count, 2));
    EXPECT_EQ(2, count);
}

TEST(WalkQuery, ClosestEdgeInACorridorTwoUnitsWide)
{
    Corridor c("######", 3, 2);
    float hit[3], normal[3];
    // Starts at a value the query should not give, so the later check for 0 proves that the mask
    // was written.
    uint32_t mask = 99;
    const float center[3] = { 1.5f, 0, 1.0f };
    ASSERT_EQ(NAV_SUCCESS, c.query->FindClosestEdge(c.Poly(1), center, &c.filter, hit, normal, &mask));
    EXPECT_FLOAT_EQ(1.5f, hit[0]);
    // The center is exactly 1 from the walls at z = 0 and z = 2, so either is a correct answer and
    // just the distance is compared.
    EXPECT_FLOAT_EQ(1.0f, std::fabs(hit[2] - center[2]));
    EXPECT_EQ(0u, mask);

    // Nearer the upper wall, the search crosses into the upper row to reach it.
    const float upper[3] = { 1.5f, 0, 1.7f };
    ASSERT_EQ(NAV_SUCCESS, c.query->FindClosestEdge(c.Poly(1), upper, &c.filter, hit, normal, &mask));
    EXPECT_FLOAT_EQ(2.0f, hit[2]);
    EXPECT_FLOAT_EQ(-1.0f, normal[2]);
    // The normal points back into the corridor.
    EXPECT_LT(0.0f, normal[0] * (center[0] - hit[0]) + normal[2] * (center[2] - hit[2]));
    EXPECT_EQ(NAV_FAILURE, c.query->FindClosestEdge(0, center, &c.filter, hit, normal, &mask));
}
