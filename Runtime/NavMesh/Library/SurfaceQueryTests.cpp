/*
 * Checks the surface queries of dtMeshQuery on small meshes built in memory: closest points,
 * polygon heights and the nearest polygon in a box. Each test writes tiles, loads them into a
 * mesh, creates a query over it and compares results with values worked out by hand. The mesh is
 * declared before the query that points to it, so it is destroyed after it.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

TEST(SurfaceQuery, ClosestPointsOnAFlatSquare)
{
    // One cell of side 1 at height 2, so the polygon covers x and z from 0 to 1.
    NavMeshTileWriter tile = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#", 2.0f);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    const dtPolyHandle square = PolyAt(mesh, 0, 0);
    struct Case { float position[3]; float onPolygon[3]; float onEdge[3]; };
    const Case cases[] = {
        // Above the middle: the same x and z at the polygon's height; the edge form keeps it.
        { { 0.5f, 5.0f, 0.5f }, { 0.5f, 2.0f, 0.5f }, { 0.5f, 5.0f, 0.5f } },
        // Beside edge 2 (x = 1): the foot of the perpendicular.
        { { 1.5f, 2.0f, 0.25f }, { 1.0f, 2.0f, 0.25f }, { 1.0f, 2.0f, 0.25f } },
    };
    for (const Case& c : cases)
    {
        float onPolygon[3], onEdge[3];
        ASSERT_EQ(NAV_SUCCESS, query->ClosestPointOnPolygon(square, c.position, onPolygon));
        ASSERT_EQ(NAV_SUCCESS, query->ClosestPointOnPolygonEdge(square, c.position, onEdge));
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(c.onPolygon[i], onPolygon[i]);
            EXPECT_FLOAT_EQ(c.onEdge[i], onEdge[i]);
        }
    }
    float point[3];
    // The tile holds a single polygon, so a handle five polygon indexes further on names nothing
    // and must be refused.
    EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, query->ClosestPointOnPolygon(square + 5, cases[0].position, point));
    // The null handle yields all flag bits set, while the grid's polygon carries flag 1.
    EXPECT_EQ(0xFFFFu, query->GetPolyFlags(0));
    EXPECT_EQ(1u, query->GetPolyFlags(square));
}

TEST(SurfaceQuery, FindNearestPolyOnAMeshWithoutTilesFindsNothing)
{
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, {}));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAreaFilter filter;
    // The box spans many cells while the used range of cells is empty.
    const float center[3] = { 0, 0, 0 }, extents[3] = { 100, 100, 100 };
    // A value other than 0 shows that the query itself clears the handle when nothing is found.
    dtPolyHandle ref = 123;
    float nearest[3];
    EXPECT_EQ(NAV_SUCCESS, query->FindNearestPoly(center, extents, &filter, &ref, nearest));
    EXPECT_EQ(0u, ref);
    EXPECT_FLOAT_EQ(0.0f, nearest[0]);
}

TEST(SurfaceQuery, HeightsFromStackedDetailTriangles)
{
    // The same detail data is loaded with and without the height mesh setting, and only that
    // setting may change the answer.
    for (bool heightMesh : { true, false })
    {
        NavMeshTileWriter tile = GridTile(0, 0, 1, 1, 1.0f, 0.0f, 0.0f, "#");
        // Detail indexes 0 to 3 are the square's own corners, so the four added vertices are 4 to
        // 7.
        tile.SetHeightMesh(heightMesh);
        // The square's own fan at y = 0, then a copy of it at y = 3 above.
        tile.SetDetail(0, { 0, 3, 0, 0, 3, 1, 1, 3, 1, 1, 3, 0 }, { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 });
        dtTiledMesh mesh;
        ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
        MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
        // At y = 1 the lower layer is nearer (1 away against 2), so the expected 3 shows that the
        // height mesh case does not pick by distance.
        const float position[3] = { 0.25f, 1.0f, 0.5f };
        float height = -1.0f;
        ASSERT_EQ(NAV_SUCCESS, query->GetPolyHeight(PolyAt(mesh, 0, 0), position, &height));
        EXPECT_EQ(heightMesh ? 3.0f : 0.0f, height);
        const float outside[3] = { 2.0f, 0.0f, 0.5f };
        EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, query->GetPolyHeight(PolyAt(mesh, 0, 0), outside, &height));
    }
}

namespace
{
// Answers 7 for every polygon and position, a height that no surface in the test has.
class FixedHeight : public dtHeightQuery
{
public:
    dtResult GetHeight(dtPolyHandle, const float*, float* height) const override
    {
        *height = 7.0f;
        return NAV_SUCCESS;
    }
};
}

TEST(SurfaceQuery, HeightOnAnOffMeshLinkAndThroughAHeightQuery)
{
    NavMeshTileWriter tile(0, 0);
    // Square a lies at y = 0 around the link's start and square b at y = 2 around its end.
    const int a[4] = { tile.AddVertex(-1, 0, -1), tile.AddVertex(-1, 0, 1), tile.AddVertex(1, 0, 1), tile.AddVertex(1, 0, -1) };
    const int b[4] = { tile.AddVertex(3, 2, -1), tile.AddVertex(3, 2, 1), tile.AddVertex(5, 2, 1), tile.AddVertex(5, 2, -1) };
    tile.AddPolygon({ a[0], a[1], a[2], a[3] });
    tile.AddPolygon({ b[0], b[1], b[2], b[3] });
    const float start[3] = { 0, 0, 0 }, end[3] = { 4, 2, 0 };
    const int link = tile.AddOffMeshLink(start, end, 0.5f, false);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    const float position[3] = { 1, 5, 0 };
    // Distances from the position to the link's start and end, in all three axes: about 5.10 and
    // 4.24.
    const float d0 = std::sqrt(1.0f + 25.0f), d1 = std::sqrt(9.0f + 9.0f);
    float height = 0.0f;
    ASSERT_EQ(NAV_SUCCESS, query->GetPolyHeight(PolyAt(mesh, 0, link), position, &height));
    // The height is blended by distance between the end heights 0 and 2: 2 * 5.10 / 9.34 is about
    // 1.09.
    EXPECT_FLOAT_EQ(0.0f + 2.0f * d0 / (d0 + d1), height);
    // The height output is optional; a null pointer still gives success.
    EXPECT_EQ(NAV_SUCCESS, query->GetPolyHeight(PolyAt(mesh, 0, link), position, nullptr));

    FixedHeight fixed;
    query->SetHeightQuery(&fixed);
    // Square a itself lies at height 0, so 7 can only come from the height query.
    ASSERT_EQ(NAV_SUCCESS, query->GetPolyHeight(PolyAt(mesh, 0, 0), position, &height));
    EXPECT_EQ(7.0f, height);
}

TEST(SurfaceQuery, FindNearestPolyWithAndWithoutABoundsTree)
{
    // The bounds tree may change how polygons are found but not which one is found, so both runs
    // share the expected values.
    for (bool tree : { false, true })
    {
        // Two tiles of 2 x 2 cells, side by side; the query box spans both.
        NavMeshTileWriter left = GridTile(0, 0, 2, 2, 5.0f, 0.0f, 0.0f, "####");
        NavMeshTileWriter right = GridTile(1, 0, 2, 2, 5.0f, 10.0f, 0.0f, "####");
        left.SetBoundsTree(tree);
        right.SetBoundsTree(tree);
        dtTiledMesh mesh;
        ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &left, &right }));
        MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
        dtAreaFilter filter;
        const float extents[3] = { 4, 2, 4 };
        struct Case { float center[3]; int slot, index; float nearest[3]; };
        // Cells are numbered along x first. The center (12, 7) lies 2 past the right tile's origin
        // in x and in its second row in z, hence index 2.
        const Case cases[] = {
            { { 2, 1, 2 }, 0, 0, { 2, 0, 2 } },
            { { 12, 0.5f, 7 }, 1, 2, { 12, 0, 7 } },
            // Off the mesh beyond x = 20: the nearest point is on the right tile's edge.
            { { 21, 0, 2 }, 1, 1, { 20, 0, 2 } },
        };
        for (const Case& c : cases)
        {
            dtPolyHandle ref = 0;
            float nearest[3];
            ASSERT_EQ(NAV_SUCCESS, query->FindNearestPoly(c.center, extents, &filter, &ref, nearest));
            EXPECT_EQ(PolyAt(mesh, c.slot, c.index), ref) << tree << " " << c.center[0];
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(c.nearest[i], nearest[i]);
        }
        // The box reaches from 46 to 54 while the mesh ends at x = 20, so an empty result counts
        // as success with handle 0.
        const float far[3] = { 50, 0, 50 };
        dtPolyHandle ref = 123;
        float nearest[3];
        EXPECT_EQ(NAV_SUCCESS, query->FindNearestPoly(far, extents, &filter, &ref, nearest));
        EXPECT_EQ(0u, ref);
        // The grid's polygons do not pass this filter, so even a center right above one finds
        // nothing.
        const dtAreaFilter none(4);
        EXPECT_EQ(NAV_SUCCESS, query->FindNearestPoly(cases[0].center, extents, &none, &ref, nearest));
        EXPECT_EQ(0u, ref);
    }
}
