/*
 * Checks cell coverage, duplicates and limits of the grid, and which wall segments are kept near a
 * point and in what order.
 */
#include <gtest/gtest.h>
#include "Runtime/NavMesh/Library/AgentGrid.h"
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/Library/NearbyWalls.h"

TEST(AgentGrid, ItemsAreFoundOnEveryCellTheyTouchOnce)
{
    dtAgentGrid grid;
    ASSERT_TRUE(grid.Init(64));
    grid.Clear(1.0f, 1.0f);
    // An agent of radius 0.6 at (2, 3) covers cells 1..2 along x and 2..3 along z.
    grid.AddItem(7, 2.0f - 0.6f, 3.0f - 0.6f, 2.0f + 0.6f, 3.0f + 0.6f);
    EXPECT_EQ(4, grid.GetItemCount());
    grid.AddItem(9, 10.0f, 10.0f, 10.5f, 10.5f);
    uint16_t ids[8];
    // The query lies inside cell (1, 2), one of the four that item 7 covers.
    ASSERT_EQ(1, grid.QueryItems(1.1f, 2.1f, 1.2f, 2.2f, ids, 8));
    EXPECT_EQ(7, ids[0]);
    ASSERT_EQ(1, grid.QueryItems(0.0f, 0.0f, 5.0f, 5.0f, ids, 8));
    EXPECT_EQ(2, grid.QueryItems(0.0f, 0.0f, 11.0f, 11.0f, ids, 8));
    EXPECT_EQ(1, grid.QueryItems(0.0f, 0.0f, 11.0f, 11.0f, ids, 1));
    EXPECT_EQ(0, grid.QueryItems(-9.0f, -9.0f, -8.0f, -8.0f, ids, 8));

    grid.Clear(2.0f, 2.0f);
    EXPECT_EQ(0, grid.QueryItems(0.0f, 0.0f, 11.0f, 11.0f, ids, 8));
}

TEST(AgentGrid, AFullPoolRegistersNothingMore)
{
    dtAgentGrid grid;
    ASSERT_TRUE(grid.Init(2));
    grid.Clear(1.0f, 1.0f);
    // This item spans cells 0 and 1 along x and uses up both pool entries, so item 2 finds no
    // room.
    grid.AddItem(1, 0.5f, 0.5f, 1.5f, 0.5f);
    grid.AddItem(2, 5.5f, 5.5f, 5.5f, 5.5f);
    uint16_t ids[4];
    EXPECT_EQ(0, grid.QueryItems(5.0f, 5.0f, 6.0f, 6.0f, ids, 4));
    EXPECT_FALSE(grid.Init(0x8000));
}

TEST(NearbyWalls, KeepsTheEightNearest)
{
    dtNearbyWalls walls;
    const float segment[6] = { 0, 0, 0, 1, 0, 0 };
    for (int i = 0; i < 8; ++i)
        walls.AddSegmentObstacle(float(i + 1), segment);
    // Distances 1 to 8 fill the list, so 9 is dropped; 0.5 then goes to the front and pushes out
    // 8, which leaves 7 as the last.
    walls.AddSegmentObstacle(9.0f, segment);
    EXPECT_EQ(8, walls.GetSegmentCount());
    EXPECT_EQ(8.0f, walls.GetSegment(7).d);
    walls.AddSegmentObstacle(0.5f, segment);
    EXPECT_EQ(0.5f, walls.GetSegment(0).d);
    EXPECT_EQ(7.0f, walls.GetSegment(7).d);
}

TEST(NearbyWalls, UpdateGathersTheWallsInRange)
{
    NavMeshTileWriter tile = GridTile(0, 0, 5, 1, 1.0f, 0.0f, 0.0f, "#####");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAreaFilter filter;
    dtNearbyWalls walls;
    const float pos[3] = { 2.5f, 0, 0.3f };
    // Polygon 2 spans x from 2 to 3, and its nearest wall is the edge at z = 0, 0.3 away, so the
    // expected d is the square of that, 0.09.
    walls.Update(PolyAt(mesh, 0, 2), pos, 1.0f, query.get(), &filter);
    ASSERT_GT(walls.GetSegmentCount(), 0);
    EXPECT_EQ(pos[0], walls.GetCenter()[0]);
    EXPECT_FLOAT_EQ(0.3f * 0.3f, walls.GetSegment(0).d);
    for (int i = 1; i < walls.GetSegmentCount(); ++i)
        EXPECT_LE(walls.GetSegment(i - 1).d, walls.GetSegment(i).d);
    for (int i = 0; i < walls.GetSegmentCount(); ++i)
        EXPECT_LE(walls.GetSegment(i).d, 1.0f);
    // A zero handle names no polygon, so the segments of the previous call have to be gone.
    walls.Update(0, pos, 1.0f, query.get(), &filter);
    EXPECT_EQ(0, walls.GetSegmentCount());
}
