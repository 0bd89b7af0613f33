#include <gtest/gtest.h>
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

namespace
{
struct Search
{
    dtResult status;
    int count;
    dtPolyHandle path[32];
};

Search FindPath(dtMeshQuery& query, dtPolyHandle start, dtPolyHandle end, const float* startPos, const float* endPos,
    const dtAreaFilter& filter, int maxPath = 32)
{
    Search result = {};
    result.status = query.BeginPathSearch(start, end, startPos, endPos, &filter);
    if (NavInProgress(result.status))
        result.status = query.ContinuePathSearch(1000, nullptr);
    result.status = query.FinishPathSearch(result.path, &result.count, maxPath);
    return result;
}
}

TEST(PathSearch, CorridorPathAndItsTwoPointStraightPath)
{
    NavMeshTileWriter tile = GridTile(0, 0, 5, 1, 1.0f, 0.0f, 0.0f, "#####");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    ASSERT_NE(nullptr, query);
    const float start[3] = { 0.5f, 0, 0.5f }, end[3] = { 4.5f, 0, 0.5f };
    dtAreaFilter filter;
    Search search = FindPath(*query, PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 4), start, end, filter);
    ASSERT_EQ(NAV_SUCCESS, search.status);
    ASSERT_EQ(5, search.count);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PolyAt(mesh, 0, i), search.path[i]);

    float points[8 * 3];
    uint8_t flags[8];
    dtPolyHandle refs[8];
    int count = 0;
    ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(start, end, search.path, search.count, points, flags, refs, &count, 8));
    ASSERT_EQ(2, count);
    EXPECT_EQ(PATH_CORNER_START, flags[0]);
    EXPECT_EQ(PATH_CORNER_END, flags[1]);
    EXPECT_EQ(0u, refs[1]);
    EXPECT_EQ(4.5f, points[3]);

    // A buffer of 3 for a 5-polygon path is filled and marked.
    search = FindPath(*query, PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 4), start, end, filter, 3);
    EXPECT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, search.status);
    EXPECT_EQ(3, search.count);
    EXPECT_EQ(PolyAt(mesh, 0, 0), search.path[0]);

    // A second polygon no longer linked to the first ends the walk at the first's boundary.
    const dtPolyHandle broken[] = { PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 2) };
    ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(start, end, broken, 2, points, flags, refs, &count, 8));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0, flags[1]);
    EXPECT_EQ(PolyAt(mesh, 0, 0), refs[1]);
    EXPECT_FLOAT_EQ(1.0f, points[3]);
    EXPECT_FLOAT_EQ(0.5f, points[5]);
}

TEST(PathSearch, CornerOfAnLShapedPath)
{
    NavMeshTileWriter tile = GridTile(0, 0, 3, 3, 1.0f, 0.0f, 0.0f, "###" "..#" "..#");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    const float start[3] = { 0.5f, 0, 0.5f }, end[3] = { 2.5f, 0, 2.5f };
    dtAreaFilter filter;
    Search search = FindPath(*query, PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 4), start, end, filter);
    ASSERT_EQ(NAV_SUCCESS, search.status);
    ASSERT_EQ(5, search.count);
    float points[8 * 3];
    uint8_t flags[8];
    int count = 0;
    ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(start, end, search.path, search.count, points, flags, nullptr, &count, 8));
    ASSERT_EQ(3, count);
    EXPECT_FLOAT_EQ(2.0f, points[3]);
    EXPECT_FLOAT_EQ(1.0f, points[5]);
    EXPECT_EQ(0, flags[1]);

    EXPECT_EQ(NAV_SUCCESS | NAV_BUFFER_TOO_SMALL, query->BuildStraightPath(start, end, search.path, search.count, points, flags, nullptr, &count, 2));
    EXPECT_EQ(2, count);
    EXPECT_EQ(PATH_CORNER_START, flags[0]);
    EXPECT_FLOAT_EQ(2.0f, points[3]);
}

TEST(PathSearch, StartEndUnreachableAndFilteredCases)
{
    NavMeshTileWriter tile = GridTile(0, 0, 5, 1, 1.0f, 0.0f, 0.0f, "##.#x");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    const float a[3] = { 0.5f, 0, 0.5f }, b[3] = { 3.5f, 0, 0.5f };
    dtAreaFilter filter;

    // Same polygon.
    EXPECT_EQ(NAV_SUCCESS, query->BeginPathSearch(PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 0), a, a, &filter));
    dtPolyHandle path[8];
    int count = 0;
    EXPECT_EQ(NAV_SUCCESS, query->FinishPathSearch(path, &count, 8));
    EXPECT_EQ(1, count);

    // Unreachable: the path to the polygon nearest the goal, marked partial.
    Search search = FindPath(*query, PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 2), a, b, filter);
    EXPECT_EQ(NAV_SUCCESS | NAV_PARTIAL_RESULT, search.status);
    ASSERT_EQ(2, search.count);
    EXPECT_EQ(PolyAt(mesh, 0, 1), search.path[1]);

    // A start excluded by the filter fails plainly; an excluded end does not.
    const dtAreaFilter onlyTwo(2);
    EXPECT_EQ(NAV_FAILURE, query->BeginPathSearch(PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 3), a, b, &onlyTwo));
    EXPECT_EQ(NAV_FAILURE, query->FinishPathSearch(path, &count, 8));
    EXPECT_EQ(NAV_IN_PROGRESS, query->BeginPathSearch(PolyAt(mesh, 0, 2), PolyAt(mesh, 0, 3), b, b, &filter));
    EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, query->BeginPathSearch(0, PolyAt(mesh, 0, 3), a, b, &filter));
    EXPECT_EQ(NAV_FAILURE | NAV_INVALID_PARAM, query->BeginPathSearch(PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 9), a, b, &filter));
}

TEST(PathSearch, OffMeshCostOverrideChangesTheRoute)
{
    // Two columns joined at the far row, and by an off-mesh link across the gap.
    NavMeshTileWriter tile = GridTile(0, 0, 3, 3, 1.0f, 0.0f, 0.0f, "#.#" "#.#" "###");
    const float from[3] = { 0.5f, 0, 0.5f }, to[3] = { 2.5f, 0, 0.5f };
    const int linkIndex = tile.AddOffMeshLink(from, to, 0.5f, true);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAreaFilter filter;
    const dtPolyHandle start = PolyAt(mesh, 0, 0), end = PolyAt(mesh, 0, 1);
    Search search = FindPath(*query, start, end, from, to, filter);
    ASSERT_EQ(NAV_SUCCESS, search.status);
    ASSERT_EQ(3, search.count);
    EXPECT_EQ(PolyAt(mesh, 0, linkIndex), search.path[1]);

    float points[8 * 3];
    uint8_t flags[8];
    dtPolyHandle refs[8];
    int count = 0;
    // From beside the link's start: a corner where the link begins, then the goal.
    const float beside[3] = { 0.5f, 0, 0.2f };
    ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(beside, to, search.path, search.count, points, flags, refs, &count, 8));
    ASSERT_EQ(3, count);
    EXPECT_EQ(PATH_CORNER_START, flags[0]);
    EXPECT_EQ(PATH_CORNER_OFFMESH, flags[1]);
    EXPECT_EQ(PolyAt(mesh, 0, linkIndex), refs[1]);
    EXPECT_FLOAT_EQ(0.5f, points[5]);
    EXPECT_EQ(PATH_CORNER_END, flags[2]);

    // At 10 per unit the 2-unit link costs 20: the 6-unit walk round is cheaper.
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(PolyAt(mesh, 0, linkIndex), 10.0f));
    search = FindPath(*query, start, end, from, to, filter);
    ASSERT_EQ(NAV_SUCCESS, search.status);
    EXPECT_EQ(7, search.count);

    // Switched off, the link is not crossed at all.
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(PolyAt(mesh, 0, linkIndex), -1.0f));
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshActivated(PolyAt(mesh, 0, linkIndex), false));
    search = FindPath(*query, start, end, from, to, filter);
    EXPECT_EQ(7, search.count);
}

TEST(PathSearch, SlicedSearchReportsIterationsAndOutOfNodes)
{
    NavMeshTileWriter tile = GridTile(0, 0, 8, 1, 1.0f, 0.0f, 0.0f, "########");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 4));
    const float a[3] = { 0.5f, 0, 0.5f }, b[3] = { 7.5f, 0, 0.5f };
    dtAreaFilter filter;
    ASSERT_EQ(NAV_IN_PROGRESS, query->BeginPathSearch(PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 7), a, b, &filter));
    int done = 0;
    EXPECT_EQ(NAV_IN_PROGRESS, query->ContinuePathSearch(2, &done));
    EXPECT_EQ(2, done);
    dtResult status = query->ContinuePathSearch(100, &done);
    EXPECT_EQ(NAV_SUCCESS | NAV_OUT_OF_NODES, status);
    dtPolyHandle path[8];
    int count = 0;
    EXPECT_EQ(NAV_SUCCESS | NAV_OUT_OF_NODES | NAV_PARTIAL_RESULT, query->FinishPathSearch(path, &count, 8));
    EXPECT_EQ(4, count);
}
