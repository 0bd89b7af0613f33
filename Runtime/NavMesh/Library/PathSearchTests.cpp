/*
 * Tests the sliced path search and the straight path built from its result. The tests write tiles,
 * load them into a mesh, run begin, continue and finish on a query, and compare statuses, polygon
 * handles and corner points. Small grids give answers that can be checked by hand; two larger
 * tests fold the answers of many searches into digests and compare those with stored values, once
 * per source of polygon data. The digests depend on the order of the random draws and of the Add
 * calls, so a reordering there changes them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/Library/SearchNodePool.h"

namespace
{
struct Search
{
    dtResult status;
    int count;
    dtPolyHandle path[32];
};

// Runs a whole search in one go; 1000 iterations are ample for the small grids used with it.
// BeginPathSearch may already settle the matter, as for equal start and end, and then the continue
// step is skipped. FinishPathSearch is called either way, so the status returned is its own and an
// earlier failure shows only through it.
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

// Five unit cells in a row: the centres of the first and last are at 0.5 and 4.5, the path lists
// polygons 0 to 4, and with nothing in the way the straight path has just the two ends. The points
// array holds x, y, z per corner, so points[3] is the second corner's x.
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
    // Cell 0 ends at x = 1, and its boundary point nearest the goal (4.5, 0.5) is (1, 0.5). The
    // last corner therefore carries no end flag and refers to polygon 0.
    ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(start, end, broken, 2, points, flags, refs, &count, 8));
    ASSERT_EQ(2, count);
    EXPECT_EQ(0, flags[1]);
    EXPECT_EQ(PolyAt(mesh, 0, 0), refs[1]);
    EXPECT_FLOAT_EQ(1.0f, points[3]);
    EXPECT_FLOAT_EQ(0.5f, points[5]);
}

// Polygons are numbered row by row and skip the dots, so they run 0, 1, 2 along the first row,
// then 3 and 4 down the right column. The way from (0.5, 0.5) to (2.5, 2.5) bends round the inner
// corner at x = 2, z = 1, which is the middle of the three points.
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

// The gap at x 2 to 3 has no polygon, so polygons 0 and 1 lie left of it and polygon 2 is the cell
// from 3 to 4. No portal crosses the gap, so the search toward polygon 2 ends at polygon 1, the
// reachable cell closest to the goal.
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

// The link spans 2 units between the tops of the columns, giving the path start, link, end. The
// walk round goes down the left column, across and up the right one: 2 + 2 + 2 units through 7
// polygons. The test makes the link dear and then switches it off, and expects the walk both
// times.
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
    // The rate of 10 was replaced just above, so the detour found next is owed to the switch-off
    // and not to the price.
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshActivated(PolyAt(mesh, 0, linkIndex), false));
    search = FindPath(*query, start, end, from, to, filter);
    EXPECT_EQ(7, search.count);
}

// The pool holds 4 nodes for a strip of 8 cells. Two iterations leave the search running; the next
// slice has 100 to spend but runs out of nodes, which ends the search as a success with a detail
// flag. The path then covers 4 cells of the 8 and is marked partial.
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

namespace
{
// Folds every answer of a search into one number, so that a table of searches can be compared
// with the answers the search gave when the table was written.
struct Digest
{
    uint64_t value = 1469598103934665603ull;
    // Each word goes in as four bytes, lowest first, each XORed in and followed by a
    // multiplication that wraps at 64 bits, so the order of the words counts as well as their
    // values. Taking bytes by shifts gives the same digest whatever the byte order of the machine.
    // A plain int or a uint8_t converts equally well to both overloads and would not compile,
    // hence the casts at the calls.
    void Add(uint32_t word)
    {
        for (int i = 0; i < 4; ++i)
        {
            value ^= (word >> (i * 8)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
    // Takes the float's exact bits, so a change in the last bit, or 0 against -0, changes the
    // digest.
    void Add(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof(bits));
        Add(bits);
    }
};

// A tilted plane that ignores the polygon, for instance 0.75 at x = 4, z = 2 (1 - 0.25). The cases
// that use it have digests of their own, apart from those on the tiles' heights.
struct SlopedHeight : dtHeightQuery
{
    dtResult GetHeight(dtPolyHandle, const float* position, float* height) const override
    {
        *height = 0.25f * position[0] - 0.125f * position[2];
        return NAV_SUCCESS;
    }
};

struct MazeCase
{
    const char* name;
    int maxNodes;
    // Iterations per ContinuePathSearch call: 1 << 20 lets a search end in one slice, 3 makes a
    // longer one stop and resume.
    int maxIter;
    uint32_t includeFlags;
    bool areaCosts;
    bool heightQuery;
    uint64_t digest;
};

// Averages the vertices, dividing each term by the count before adding; the rounding of that order
// is part of the pinned answers. The handle must be valid, as it is resolved unchecked.
void CentreOf(const dtTiledMesh& mesh, dtPolyHandle ref, float* centre)
{
    const dtTile* tile;
    const dtPolygon* polygon;
    mesh.ResolvePolyHandleUnchecked(ref, &tile, &polygon);
    centre[0] = centre[1] = centre[2] = 0.0f;
    for (int v = 0; v < polygon->vertexCount; ++v)
        for (int axis = 0; axis < 3; ++axis)
            centre[axis] += tile->vertices[polygon->vertexIndexes[v] * 3 + axis] / polygon->vertexCount;
}
}

// The search's answers on a two-tile maze with areas, excluded cells, an island and an off-mesh
// link: paths, statuses (partial, out of nodes, buffer too small), the iterations of each slice and
// the straight paths, for a table of start and goal pairs.
TEST(PathSearch, AnswersOnAMazeStayAsPinned)
{
    const char* left =
        "##########"
        "#1#.###x##"
        "#1#.#2#x##"
        "###.#2####"
        "....#2#..."
        "##3##2#.##"
        "##3#####.#"
        "##3#.....#"
        "x###.##..#"
        "x#######.#";
    // Columns 2 to 4 of the last three rows are cut off by gaps and the tile's edge: this is the
    // island. A search from elsewhere to it can end only in a partial path.
    const char* right =
        "##.#######"
        "##.#3#x#.#"
        "##.#3#x#.#"
        "##.###x#.#"
        "##.......#"
        "####2###.#"
        "#.....#..."
        "#.###.#.##"
        "#.#1#.###x"
        "#.###.####";
    NavMeshTileWriter a = GridTile(0, 0, 10, 10, 1.0f, 0.0f, 0.0f, left);
    NavMeshTileWriter b = GridTile(1, 0, 10, 10, 1.0f, 10.0f, 0.0f, right);
    const float linkFrom[3] = { 0.5f, 0, 3.5f }, linkTo[3] = { 0.5f, 0, 5.5f };
    a.AddOffMeshLink(linkFrom, linkTo, 0.5f, true);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a, &b }));
    const int countA = mesh.GetTile(0)->header->polygonCount, countB = mesh.GetTile(1)->header->polygonCount;
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(PolyAt(mesh, 0, countA - 1), 3.0f));

    std::vector<std::pair<dtPolyHandle, dtPolyHandle>> pairs;
    uint32_t seed = 12345;
    // A fixed generator in wrapping 32-bit arithmetic, so the pairs are the same on each run. The
    // low 8 bits are shifted out because in such a generator they repeat after short cycles.
    // Another seed or an extra draw gives other pairs and other digests.
    auto next = [&seed](int range) { seed = seed * 1664525u + 1013904223u; return int((seed >> 8) % uint32_t(range)); };
    // Draws from both tiles but leaves out the link, the last polygon of tile 0: with countA 5 and
    // countB 3 there are 7 values, 0 to 3 for tile 0 and 4 to 6 for polygons 0 to 2 of tile 1.
    auto any = [&]() { const int i = next(countA + countB - 1); return i < countA - 1 ? PolyAt(mesh, 0, i) : PolyAt(mesh, 1, i - (countA - 1)); };
    // The two draws sit in a braced list, which C++ evaluates left to right; as function arguments
    // their order would be open.
    for (int i = 0; i < 48; ++i)
        pairs.push_back({ any(), any() });
    pairs.push_back({ PolyAt(mesh, 0, 0), PolyAt(mesh, 0, 0) });

    const MazeCase cases[] = {
        { "whole search", 512, 1 << 20, 0xFFFFFFFFu, false, false, 0x2b999e275b623573ull },
        { "area costs", 512, 1 << 20, 0xFFFFFFFFu, true, false, 0xe6ec9cfb2d073efdull },
        { "excluded cells, partial paths", 512, 1 << 20, 1u, false, false, 0xf37d2c991ce301a1ull },
        { "out of nodes", 24, 1 << 20, 0xFFFFFFFFu, true, false, 0x688a5774d95bba6dull },
        { "slices of three", 512, 3, 0xFFFFFFFFu, true, false, 0x4d1ac990e45da88bull },
        { "height query", 512, 1 << 20, 0xFFFFFFFFu, false, true, 0xdb901dcbfd5614adull },
    };
    const SlopedHeight sloped;
    int partial = 0, outOfNodes = 0, tooSmall = 0, throughLink = 0;
    // The same answers from the search's copies of the tiles and, without them, from the tiles.
    for (int pass = 0; pass < 2; ++pass)
    {
        // The drop lasts for the rest of the test, so the pass with the copies has to come first.
        // Both passes are held to the same digests, so the two sources must agree bit for bit.
        if (pass == 1)
            mesh.DropSearchPolygonsForTesting();
        for (const MazeCase& c : cases)
        {
            MeshQueryPtr query(dtMeshQuery::Create(&mesh, c.maxNodes));
            ASSERT_NE(nullptr, query);
            if (c.heightQuery)
                query->SetHeightQuery(&sloped);
            dtAreaFilter filter(c.includeFlags);
            if (c.areaCosts)
            {
                filter.areaCost[1] = 4.0f;
                filter.areaCost[2] = 0.5f;
                filter.areaCost[3] = 2.5f;
            }
            Digest digest;
            dtPolyHandle previous[64];
            int previousCount = 0;
            for (size_t p = 0; p < pairs.size(); ++p)
            {
                float from[3], to[3];
                CentreOf(mesh, pairs[p].first, from);
                CentreOf(mesh, pairs[p].second, to);
                // Off the centre but still within the 1 m cell: 0.5 becomes 0.7 in x for the start
                // and 0.2 in z for the goal.
                from[0] += 0.2f;
                to[2] -= 0.3f;
                dtResult status = query->BeginPathSearch(pairs[p].first, pairs[p].second, from, to, &filter);
                digest.Add(status);
                while (NavInProgress(status))
                {
                    // Starts at -1 so that a slice which leaves it unwritten shows in the digest.
                    int done = -1;
                    status = query->ContinuePathSearch(c.maxIter, &done);
                    digest.Add(status);
                    digest.Add(uint32_t(done));
                }
                dtPolyHandle path[64];
                int count = -1;
                // Pairs 3, 10, 17 and so on get room for 5 handles. Pairs 4, 9, 14 and so on are
                // finished against the path of an earlier pair, once there is one; pair 24 gets
                // both.
                const int maxPath = p % 7 == 3 ? 5 : 64;
                if (p % 5 == 4 && previousCount > 0)
                    status = query->FinishPartialPathSearch(previous, previousCount, path, &count, maxPath);
                else
                    status = query->FinishPathSearch(path, &count, maxPath);
                digest.Add(status);
                digest.Add(uint32_t(count));
                partial += (status & NAV_PARTIAL_RESULT) != 0;
                outOfNodes += (status & NAV_OUT_OF_NODES) != 0;
                tooSmall += (status & NAV_BUFFER_TOO_SMALL) != 0;
                for (int i = 0; i < count; ++i)
                {
                    digest.Add(path[i]);
                    throughLink += path[i] == PolyAt(mesh, 0, countA - 1);
                }
                // Leaves previous as it was, so it keeps the last path that was found and is not
                // replaced by an empty one.
                if (NavFailed(status) || count == 0)
                    continue;
                float points[16 * 3];
                uint8_t flags[16];
                dtPolyHandle refs[16];
                int pointCount = 0;
                digest.Add(query->BuildStraightPath(from, to, path, count, points, flags, refs, &pointCount, 16));
                digest.Add(uint32_t(pointCount));
                for (int i = 0; i < pointCount; ++i)
                {
                    digest.Add(points[i * 3]);
                    digest.Add(points[i * 3 + 1]);
                    digest.Add(points[i * 3 + 2]);
                    digest.Add(uint32_t(flags[i]));
                    digest.Add(refs[i]);
                }
                std::memcpy(previous, path, sizeof(dtPolyHandle) * size_t(count));
                previousCount = count;
            }
            EXPECT_EQ(c.digest, digest.value) << c.name << (pass == 1 ? " (without the search copies)" : "");
        }
    }
    // The table reaches the detail flags it is meant to pin.
    EXPECT_LT(0, partial);
    EXPECT_LT(0, outOfNodes);
    EXPECT_LT(0, tooSmall);
    EXPECT_LT(0, throughLink);
}

namespace
{
// Ground heights of the hilly tiles: the same at a point for every tile, so borders meet.
float Hill(float x, float z)
{
    return 0.08f * x - 0.05f * z + 0.25f * std::sin(0.9f * x) * std::cos(0.7f * z);
}

// An 8 x 8-cell tile on the hill. Some cells are split into triangles, some have a raised
// centre in their detail mesh, some detail meshes cover only half the cell, and on a
// height-mesh tile some cells carry a second layer of detail triangles above the first.
NavMeshTileWriter HillTile(int tx, int ty, const char* cells, bool heightMesh)
{
    const int n = 8;
    const float ox = float(tx * n), oz = float(ty * n);
    NavMeshTileWriter writer(tx, ty);
    const float boundsMin[3] = { ox, -5.0f, oz }, boundsMax[3] = { ox + n, 5.0f, oz + n };
    writer.SetBounds(boundsMin, boundsMax);
    writer.SetHeightMesh(heightMesh);
    writer.SetAgent(2.0f, 0.5f, 0.6f);
    // 81 vertices for 64 cells, row by row along x, so v(i, k) is k * 9 + i: the corner at i = 1,
    // k = 1 is vertex 10. Neighbouring cells share vertices by index.
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i)
            writer.AddVertex(ox + i, Hill(ox + i, oz + k), oz + k);
    auto v = [n](int i, int k) { return k * (n + 1) + i; };
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
        {
            const char cell = cells[k * n + i];
            if (cell == '.')
                continue;
            const uint8_t area = cell >= '0' && cell <= '9' ? uint8_t(cell - '0') : 0;
            const uint32_t flags = cell == 'x' ? 2 : 1;
            // Cuts the cell along the diagonal from (i, k) to (i + 1, k + 1). Such a cell takes
            // two polygon indexes, so an index cannot be worked out by counting cells.
            if ((i + 2 * k) % 5 == 0)
            {
                writer.AddPolygon({ v(i, k), v(i, k + 1), v(i + 1, k + 1) }, flags, area);
                writer.AddPolygon({ v(i, k), v(i + 1, k + 1), v(i + 1, k) }, flags, area);
                continue;
            }
            const int p = writer.AddPolygon({ v(i, k), v(i, k + 1), v(i + 1, k + 1), v(i + 1, k) }, flags, area);
            const float cx = ox + i + 0.5f, cz = oz + k + 0.5f;
            // Detail indexes 0 to 3 mean the polygon's corners and 4 upward the extra vertices
            // passed along. Case 1 adds a centre point 0.3 above the hill and fans four triangles
            // round it, as for i = 0, k = 1. Case 3 keeps one triangle, so half the cell has no
            // detail. Case 5, on a height-mesh tile, copies the corners 1.5 higher as 4 to 7 and
            // gives each layer two triangles.
            switch ((3 * i + k) % 7)
            {
            case 1:
                writer.SetDetail(p, { cx, Hill(cx, cz) + 0.3f, cz }, { 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4 });
                break;
            case 3:
                writer.SetDetail(p, {}, { 0, 1, 2 });
                break;
            case 5:
                if (heightMesh)
                {
                    const float up = 1.5f;
                    writer.SetDetail(p,
                        { ox + i, Hill(ox + i, oz + k) + up, oz + k, ox + i, Hill(ox + i, oz + k + 1) + up, oz + k + 1,
                            ox + i + 1, Hill(ox + i + 1, oz + k + 1) + up, oz + k + 1, ox + i + 1, Hill(ox + i + 1, oz + k) + up, oz + k },
                        { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 });
                }
                break;
            default:
                break;
            }
        }
    return writer;
}

struct NodeCase
{
    const char* name;
    int maxNodes;
    int maxIter;
    uint32_t includeFlags;
    bool areaCosts;
    bool heightQuery;
    uint64_t digest;
};
}

// Every node a search leaves in the pool (order, entry points, costs and totals to the bit,
// parents and flags), with the statuses, iterations and paths, on four hilly tiles with split
// cells, raised and partial detail meshes, a height-mesh tile, areas, excluded cells, an
// island and off-mesh links (one with a cost override, one switched off, one leading into
// the next tile).
TEST(PathSearch, SearchNodesOnHillyTilesStayAsPinned)
{
    const char* cells[4] = {
        "########" "#1#.##x#" "#1#.#2##" "###.#2##" "....#2#." "##3##2##" "##3#####" "##3#..##",
        "########" "##.#3#x#" "##.#3#x#" "##.###x#" "##......" "####2###" "#.....##" "#.#1#.##",
        "########" "#..#..##" "#..#..##" "#x######" "#x#...##" "#x#.#.##" "###.#.#." "#####.##",
        "##.#####" "##.#####" "##.###.." "##...#.#" "####.#.#" "#.##.#.." "#....#.#" "######.#",
    };
    NavMeshTileWriter tiles[4] = {
        HillTile(0, 0, cells[0], false),
        HillTile(1, 0, cells[1], false),
        HillTile(0, 1, cells[2], true),
        HillTile(1, 1, cells[3], false),
    };
    auto point = [](float x, float z, float* p) { dtSet(p, x, Hill(x, z), z); };
    float a[3], b[3];
    // Row 4 of the first tile is empty in columns 0 to 3, and this link bridges it from z = 3.5 to
    // 5.5. The next one starts at x = 6.5 and ends at 9.5, beyond the tile border at x = 8.
    point(0.5f, 3.5f, a);
    point(0.5f, 5.5f, b);
    const int costly = tiles[0].AddOffMeshLink(a, b, 0.5f, true);
    point(6.5f, 6.5f, a);
    point(9.5f, 6.5f, b);
    const int across = tiles[0].AddOffMeshLink(a, b, 0.5f, false);
    point(3.5f, 9.5f, a);
    point(3.5f, 12.5f, b);
    const int off = tiles[2].AddOffMeshLink(a, b, 0.5f, true);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tiles[0], &tiles[1], &tiles[2], &tiles[3] }, 8.0f));
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshCostOverride(PolyAt(mesh, 0, costly), 2.5f));
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshActivated(PolyAt(mesh, 2, off), false));
    const dtTile* first = mesh.GetTile(0);
    // Makes sure the link into the next tile got connected; otherwise the digests would pin a mesh
    // in which that link leads nowhere.
    ASSERT_NE(NAV_NULL_LINK, first->polygons[across].firstLink);

    std::vector<dtPolyHandle> polygons;
    for (int slot = 0; slot < 4; ++slot)
        for (int i = 0; i < mesh.GetTile(slot)->header->polygonCount; ++i)
            polygons.push_back(PolyAt(mesh, slot, i));
    uint32_t seed = 777;
    auto next = [&seed](int range) { seed = seed * 1664525u + 1013904223u; return int((seed >> 8) % uint32_t(range)); };
    struct Pair
    {
        dtPolyHandle from, to;
        float fromPos[3], toPos[3];
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 60; ++i)
    {
        Pair pair;
        pair.from = polygons[size_t(next(int(polygons.size())))];
        pair.to = polygons[size_t(next(int(polygons.size())))];
        CentreOf(mesh, pair.from, pair.fromPos);
        CentreOf(mesh, pair.to, pair.toPos);
        // Goals off their polygon now and then, and starts away from the centre.
        pair.fromPos[0] += 0.1f * float(next(7) - 3);
        // A draw from 0 to 6, less 3, times 0.35 moves the goal by up to 1.05 in x and in z, more
        // than the half cell of 0.5; its height moves by up to 0.4.
        pair.toPos[0] += 0.35f * float(next(7) - 3);
        pair.toPos[2] -= 0.35f * float(next(7) - 3);
        pair.toPos[1] += 0.2f * float(next(5) - 2);
        pairs.push_back(pair);
    }
    pairs.push_back({ polygons[0], polygons[0], { 0.5f, 0, 0.5f }, { 0.5f, 0, 0.5f } });

    const NodeCase cases[] = {
        { "whole search", 1024, 1 << 20, 0xFFFFFFFFu, false, false, 0x8af85dee736b6798ull },
        { "area costs", 1024, 1 << 20, 0xFFFFFFFFu, true, false, 0x5b8061c9694f30d8ull },
        { "excluded cells", 1024, 1 << 20, 1u, true, false, 0xe001716af7c65d2dull },
        { "out of nodes", 20, 1 << 20, 0xFFFFFFFFu, true, false, 0x8ade92018bfd1050ull },
        { "slices of two", 1024, 2, 0xFFFFFFFFu, false, false, 0x84483ba098779218ull },
        { "height query", 1024, 1 << 20, 0xFFFFFFFFu, true, true, 0xf585ffcd3db022ccull },
    };
    const SlopedHeight sloped;
    int partial = 0, outOfNodes = 0, reachedOffMesh = 0;
    // The same nodes from the search's copies of the tiles and, without them, from the tiles.
    for (int pass = 0; pass < 2; ++pass)
    {
        if (pass == 1)
            mesh.DropSearchPolygonsForTesting();
        for (const NodeCase& c : cases)
        {
            MeshQueryPtr query(dtMeshQuery::Create(&mesh, c.maxNodes));
            ASSERT_NE(nullptr, query);
            if (c.heightQuery)
                query->SetHeightQuery(&sloped);
            dtAreaFilter filter(c.includeFlags);
            if (c.areaCosts)
            {
                filter.areaCost[1] = 3.0f;
                filter.areaCost[2] = 0.6f;
                filter.areaCost[3] = 1.7f;
            }
            Digest digest;
            for (const Pair& pair : pairs)
            {
                dtResult status = query->BeginPathSearch(pair.from, pair.to, pair.fromPos, pair.toPos, &filter);
                digest.Add(status);
                while (NavInProgress(status))
                {
                    int done = -1;
                    status = query->ContinuePathSearch(c.maxIter, &done);
                    digest.Add(status);
                    digest.Add(uint32_t(done));
                }
                const dtSearchNodePool* pool = query->GetNodePoolForTesting();
                // Pairs with equal ends are settled in BeginPathSearch, and failed ones have no
                // finished search to show, so the pool is left out for both.
                if (pair.from != pair.to && !NavFailed(status))
                {
                    digest.Add(uint32_t(pool->GetNodeCount()));
                    for (int i = 0; i < pool->GetNodeCount(); ++i)
                    {
                        // Node indexes start at 1, so i = 0 reads node 1. Going by index makes the
                        // nodes' order in the pool part of the answer.
                        const dtSearchNode* node = pool->NodeAtIndex(uint32_t(i + 1));
                        for (float f : node->pos)
                            digest.Add(f);
                        digest.Add(node->cost);
                        digest.Add(node->total);
                        digest.Add(node->parentAndFlags);
                        digest.Add(node->id);
                        const dtTile* tile;
                        const dtPolygon* polygon;
                        mesh.ResolvePolyHandleUnchecked(node->id, &tile, &polygon);
                        reachedOffMesh += polygon->IsOffMeshLink();
                    }
                }
                dtPolyHandle path[256];
                int count = -1;
                status = query->FinishPathSearch(path, &count, 256);
                digest.Add(status);
                digest.Add(uint32_t(count));
                for (int i = 0; i < count; ++i)
                    digest.Add(path[i]);
                partial += (status & NAV_PARTIAL_RESULT) != 0;
                outOfNodes += (status & NAV_OUT_OF_NODES) != 0;
            }
            EXPECT_EQ(c.digest, digest.value) << c.name << (pass == 1 ? " (without the search copies)" : "");
        }
    }
    EXPECT_LT(0, partial);
    EXPECT_LT(0, outOfNodes);
    EXPECT_LT(0, reachedOffMesh);
}

// The sample's floor: 8 x 2 cells of 1 m around the origin, tile (0, 0) of a 10 m grid that starts
// at (-5, 0, -5). A path along the middle line of the cells (z = 0) runs on the border of the
// lower row: each portal's left end lies on the line, and at the goal the funnel's side test
// (strictly inside) fails on the collinear left end, so the apex moves there: one corner at the
// last portal, (2, 0). Across the open middle of a row the path is straight: start and goal.
TEST(PathSearch, TheSampleFloorsPathsAlongAndAcrossItsCells)
{
    // The cells cover x from -4 to 4 and z from -1 to 1, inside the one tile from -5 to 5.
    // Polygons 0 to 7 are the row below z = 0 and 8 to 15 the row above.
    NavMeshTileWriter tile = GridTile(0, 0, 8, 2, 1.0f, -4.0f, -1.0f, "################");
    dtTiledMesh mesh;
    const float origin[3] = { -5, 0, -5 };
    dynamic_array<uint8_t> blob(kMemNavigation);
    WriteBlob(blob, { &tile }, 10.0f, 1, 64, origin);
    ASSERT_EQ(NAV_SUCCESS, mesh.InitFromBlob(blob.data(), blob.size()));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    ASSERT_NE(nullptr, query);
    struct Case
    {
        float from[3], to[3];
        std::vector<float> corners;  // x, z of each point
    };
    // The first goal, x = 3, lies on the border of two cells. The expected bend at x = 2 fits the
    // cell from 2 to 3 as the goal's polygon, which the path enters at x = 2. The other two cases
    // run along the middle of a row, at z = 0.5 and -0.5.
    const Case cases[] = {
        { { -3, 0, 0 }, { 3, 0, 0 }, { -3, 0, 2, 0, 3, 0 } },
        { { -3.5f, 0, 0.5f }, { 3.5f, 0, 0.5f }, { -3.5f, 0.5f, 3.5f, 0.5f } },
        { { -3.5f, 0, -0.5f }, { 3.5f, 0, -0.5f }, { -3.5f, -0.5f, 3.5f, -0.5f } },
    };
    const float extents[3] = { 1, 1, 1 };
    dtAreaFilter filter;
    for (const Case& c : cases)
    {
        dtPolyHandle start = 0, end = 0;
        float startPos[3], endPos[3];
        ASSERT_EQ(NAV_SUCCESS, query->FindNearestPoly(c.from, extents, &filter, &start, startPos));
        ASSERT_EQ(NAV_SUCCESS, query->FindNearestPoly(c.to, extents, &filter, &end, endPos));
        ASSERT_NE(0u, start);
        ASSERT_NE(0u, end);
        const Search search = FindPath(*query, start, end, startPos, endPos, filter);
        ASSERT_EQ(NAV_SUCCESS, search.status);
        float points[8 * 3];
        int count = 0;
        ASSERT_EQ(NAV_SUCCESS, query->BuildStraightPath(startPos, endPos, search.path, search.count, points, nullptr, nullptr, &count, 8));
        std::vector<float> corners;
        for (int i = 0; i < count; ++i)
        {
            corners.push_back(points[i * 3]);
            corners.push_back(points[i * 3 + 2]);
        }
        // Compares without a tolerance, which works as the expected values are whole or half
        // numbers that floats hold exactly; a missing or extra corner fails too.
        EXPECT_EQ(c.corners, corners) << c.from[0] << "," << c.from[2] << " to " << c.to[0] << "," << c.to[2];
    }
}
