/*
 * Tests the request queue on a strip of 150 cells, driving it through Request, Update and
 * GetPathResult. The tests check the slot limit, how long uncollected results last, how the
 * iteration budget passes from one request to the next, and how handles wrap past 0.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/Library/PathRequestQueue.h"

namespace
{
// The mesh is declared before the queue, so it is built first and destroyed after it, as the queue
// holds a pointer to it. One row of 150 cells makes an end-to-end search longer than the 100
// iterations the budget test gives per Update.
struct Fixture
{
    NavMeshTileWriter tile;
    dtTiledMesh mesh;
    dtPathRequestQueue queue;
    dtAreaFilter filter;

    Fixture() : tile(GridTile(0, 0, 150, 1, 1.0f, 0.0f, 0.0f, std::string(150, '#').c_str()))
    {
        EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }, 200.0f, 4, 256));
        EXPECT_TRUE(queue.Init(256, 4096, &mesh));
    }
    dtPolyHandle Poly(int i) const { return PolyAt(mesh, 0, i); }
    uint32_t Request(int from, int to)
    {
        const float a[3] = { from + 0.5f, 0, 0.5f }, b[3] = { to + 0.5f, 0, 0.5f };
        return queue.Request(Poly(from), Poly(to), a, b, &filter);
    }
};
}

TEST(PathRequestQueue, EightSlotsThenHandleZero)
{
    Fixture f;
    for (int i = 0; i < dtPathRequestQueue::kSlotCount; ++i)
        EXPECT_EQ(uint32_t(i + 1), f.Request(0, 3));
    EXPECT_EQ(0u, f.Request(0, 3));
    EXPECT_EQ(NAV_FAILURE, f.queue.GetRequestStatus(0));
}

TEST(PathRequestQueue, FinishedResultsWaitThreeUpdates)
{
    Fixture f;
    const uint32_t handle = f.Request(0, 3);
    f.queue.Update(100);
    EXPECT_EQ(NAV_SUCCESS, f.queue.GetRequestStatus(handle));
    f.queue.Update(100);
    f.queue.Update(100);
    EXPECT_EQ(NAV_SUCCESS, f.queue.GetRequestStatus(handle));
    f.queue.Update(100);
    EXPECT_EQ(NAV_FAILURE, f.queue.GetRequestStatus(handle));

    const uint32_t collected = f.Request(2, 5);
    f.queue.Update(100);
    dtPolyHandle path[8];
    int npath = 0;
    uint32_t stamp = 0;
    ASSERT_EQ(NAV_SUCCESS, f.queue.GetPathResult(collected, path, 8, &npath, &stamp));
    // Cells 2, 3, 4 and 5.
    EXPECT_EQ(4, npath);
    EXPECT_EQ(f.Poly(5), path[3]);
    EXPECT_EQ(f.mesh.GetChangeCounter(), stamp);
    EXPECT_EQ(NAV_FAILURE, f.queue.GetPathResult(collected, path, 8, &npath, &stamp));
}

// The first search spends all 100 iterations, so the second stays at status 0. The next Update
// finishes the first and gives what is left to the second.
TEST(PathRequestQueue, BudgetIsSpentInSlotOrder)
{
    Fixture f;
    const uint32_t first = f.Request(0, 149);
    const uint32_t second = f.Request(149, 0);
    f.queue.Update(100);
    EXPECT_EQ(NAV_IN_PROGRESS, f.queue.GetRequestStatus(first));
    EXPECT_EQ(0u, f.queue.GetRequestStatus(second));
    f.queue.Update(100);
    EXPECT_EQ(NAV_SUCCESS, f.queue.GetRequestStatus(first));
    EXPECT_NE(0u, f.queue.GetRequestStatus(second));

    // A request invalidated while running reads as out of date.
    f.queue.InvalidateRequest(second);
    // Stops as soon as the search ends; further Updates would age the finished result toward
    // removal.
    for (int i = 0; i < 3 && NavInProgress(f.queue.GetRequestStatus(second)); ++i)
        f.queue.Update(100);
    dtPolyHandle path[256];
    int npath = 0;
    uint32_t stamp = 1;
    ASSERT_EQ(NAV_SUCCESS, f.queue.GetPathResult(second, path, 256, &npath, &stamp));
    EXPECT_EQ(0u, stamp);
    EXPECT_EQ(150, npath);
}

TEST(PathRequestQueue, HandlesSkipZero)
{
    Fixture f;
    f.queue.SetNextHandleForTesting(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, f.Request(0, 1));
    EXPECT_EQ(1u, f.Request(0, 1));
}
