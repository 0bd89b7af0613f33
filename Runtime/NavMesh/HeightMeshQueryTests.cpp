#include <gtest/gtest.h>

#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

namespace
{
    // A 2 x 1 strip of cells at y = 0 whose second cell's detail triangles rise to y = 0.5 at its
    // centre, a link from the first cell to a cell at y = 1, and the query that the crowd would use.
    struct HeightWorld
    {
        HeightWorld()
        {
            NavMeshTileWriter tile = GridTile(0, 0, 4, 1, 1.0f, 0.0f, 0.0f, "##.#");
            tile.SetHeightMesh(true);
            const float from[3] = { 0.5f, 0, 0.5f }, to[3] = { 3.5f, 1.0f, 0.5f };
            link = tile.AddOffMeshLink(from, to, 0.5f, false);
            // A peak of 0.5 over the second cell's centre.
            tile.SetDetail(1, { 1.5f, 0.5f, 0.5f }, { 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4 });
            EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
            query = dtMeshQuery::Create(&mesh, 256);
            heights.query = query;
            heights.verticalTolerance = 0.4f * 1.05f;
        }
        ~HeightWorld() { dtMeshQuery::Destroy(query); }

        dtTiledMesh mesh;
        dtMeshQuery* query = nullptr;
        HeightMeshQuery heights;
        int link = 0;
    };
}

TEST(HeightMeshQuery, DetailTrianglesLinksAndTheFallback)
{
    HeightWorld w;
    ASSERT_NE(nullptr, w.query);
    float height = -1.0f;
    const float centre[3] = { 1.5f, 0.3f, 0.5f };
    EXPECT_EQ(NAV_SUCCESS, w.heights.GetHeight(PolyAt(w.mesh, 0, 1), centre, &height));
    EXPECT_NEAR(0.5f, height, 1e-4f);

    // Halfway along the link: the mean of its ends.
    const float halfway[3] = { 2.0f, 0.5f - w.heights.verticalTolerance, 0.5f };
    EXPECT_EQ(NAV_SUCCESS, w.heights.GetHeight(PolyAt(w.mesh, 0, w.link), halfway, &height));
    EXPECT_NEAR(0.5f, height, 1e-3f);

    // Outside every detail triangle and without terrains: the caller's own height and a failure.
    const float outside[3] = { 8.0f, 0.25f, 0.5f };
    EXPECT_EQ(NAV_FAILURE, w.heights.GetHeight(PolyAt(w.mesh, 0, 0), outside, &height));
    EXPECT_EQ(0.25f, height);
    EXPECT_EQ(NAV_FAILURE, w.heights.GetHeight(0, centre, &height));
    EXPECT_EQ(0.3f, height);
}
