/*
 * Checks the corridor in two ways: the merge helpers on plain numbers, and the remaining methods
 * on small one-row grids loaded into a real mesh. Cells are one unit wide, so on an unbroken row
 * the centre of polygon i lies at x = i + 0.5, and expected positions and path lengths can be
 * worked out by hand. Tests that need a path call Reset for the position first and AssignCorridor
 * for target and polygons second.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/NavMesh/Library/AgentCorridor.h"
#include "Runtime/NavMesh/Library/MeshQueryTestSupport.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

namespace
{
std::vector<dtPolyHandle> Merge(int (*merge)(dtPolyHandle*, int, int, const dtPolyHandle*, int),
    std::vector<dtPolyHandle> path, const std::vector<dtPolyHandle>& visited, int maxPath = 16)
{
    const int npath = int(path.size());
    // The array is widened to full capacity because a merge may write up to maxPath entries, then
    // cut to the length the merge returns.
    path.resize(size_t(maxPath));
    path.resize(size_t(merge(path.data(), npath, maxPath, visited.data(), int(visited.size()))));
    return path;
}

// Members are destroyed in reverse order, so the corridor and the query go before the mesh they
// were set up with.
struct Fixture
{
    NavMeshTileWriter tile;
    dtTiledMesh mesh;
    MeshQueryPtr query;
    dtAreaFilter filter;
    dtAgentCorridor corridor;

    explicit Fixture(const char* cells = "#####", int nx = 5) : tile(GridTile(0, 0, nx, 1, 1.0f, 0.0f, 0.0f, cells))
    {
        EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
        query.reset(dtMeshQuery::Create(&mesh, 256));
        EXPECT_TRUE(corridor.Init(&mesh, 256));
    }
    dtPolyHandle Poly(int i) const { return PolyAt(mesh, 0, i); }
    // Lists polygons 0 to 4, so it fits only the default grid of five cells.
    void WholePath(const float* pos, const float* target)
    {
        std::vector<dtPolyHandle> path;
        for (int i = 0; i < 5; ++i)
            path.push_back(Poly(i));
        corridor.Reset(Poly(0), pos);
        corridor.AssignCorridor(target, path.data(), int(path.size()), false);
    }
};
}

// The handles are just the numbers 1 to 6, as the merges compare values and never look at a mesh.
// The cases cover growth at either end, a step forward that drops a polygon, a visited list with
// nothing in common, and a shortcut with nothing to replace.
TEST(AgentCorridor, MergesSpliceAtTheFurthestCommonPolygon)
{
    typedef std::vector<dtPolyHandle> P;
    const dtPolyHandle a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
    struct Case { int (*merge)(dtPolyHandle*, int, int, const dtPolyHandle*, int); P path, visited, expected; };
    const Case cases[] = {
        { &dtAgentCorridor::MergeMovedStart, { c, d, e }, { c, b, a }, { a, b, c, d, e } },
        { &dtAgentCorridor::MergeMovedStart, { c, d, e }, { c, d }, { d, e } },
        { &dtAgentCorridor::MergeMovedStart, { c, d, e }, { f }, { c, d, e } },
        { &dtAgentCorridor::MergeMovedEnd, { a, b, c }, { c, d, e }, { a, b, c, d, e } },
        { &dtAgentCorridor::MergeMovedEnd, { a, b, c }, { b, f }, { a, b, f } },
        { &dtAgentCorridor::MergeShortcutStart, { a, b, c, d, e }, { a, f, d }, { a, f, d, e } },
        { &dtAgentCorridor::MergeShortcutStart, { a, b, c }, { a }, { a, b, c } },
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.expected, Merge(k.merge, k.path, k.visited));
    // The front stays within capacity.
    EXPECT_EQ(P({ a, b, c }), Merge(&dtAgentCorridor::MergeMovedStart, { c, d, e }, { c, b, a }, 3));
}

// On a straight row the goal is the one corner left to steer to. After SnapToTarget the position
// equals the target, the distance is 0, and the list comes back empty.
TEST(AgentCorridor, NextCornersDropsCornersUnderfootAndStopsAtLinks)
{
    Fixture f;
    const float pos[3] = { 0.5f, 0, 0.5f }, target[3] = { 4.5f, 0, 0.5f };
    f.WholePath(pos, target);
    float points[4 * 3];
    uint8_t kinds[4];
    dtPolyHandle polys[4];
    ASSERT_EQ(1, f.corridor.NextCorners(points, kinds, polys, 4, f.query.get()));
    EXPECT_EQ(PATH_CORNER_END, kinds[0]);
    EXPECT_EQ(4.5f, points[0]);

    // At the target itself the goal corner is underfoot and dropped.
    f.corridor.SnapToTarget();
    EXPECT_EQ(0, f.corridor.NextCorners(points, kinds, polys, 4, f.query.get()));
    EXPECT_EQ(1, f.corridor.GetPathCount());
    EXPECT_EQ(f.Poly(4), f.corridor.GetFirstPoly());
}

// The middle cell is missing, so the link is the way from polygon 0 to polygon 1. The agent stands
// at z = 0.1 and the link starts at z = 0.5. The goal beyond the link must not appear, because the
// corner list stops at the link.
TEST(AgentCorridor, OffMeshCornerEndsTheListAndIsEntered)
{
    NavMeshTileWriter tile = GridTile(0, 0, 3, 1, 1.0f, 0.0f, 0.0f, "#.#");
    const float from[3] = { 0.5f, 0, 0.5f }, to[3] = { 2.5f, 0, 0.5f };
    const int link = tile.AddOffMeshLink(from, to, 0.5f, false);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    MeshQueryPtr query(dtMeshQuery::Create(&mesh, 64));
    dtAgentCorridor corridor;
    ASSERT_TRUE(corridor.Init(&mesh, 256));
    const dtPolyHandle path[] = { PolyAt(mesh, 0, 0), PolyAt(mesh, 0, link), PolyAt(mesh, 0, 1) };
    const float pos[3] = { 0.5f, 0, 0.1f };
    corridor.Reset(path[0], pos);
    corridor.AssignCorridor(to, path, 3, false);
    float points[4 * 3];
    uint8_t kinds[4];
    dtPolyHandle polys[4];
    ASSERT_EQ(1, corridor.NextCorners(points, kinds, polys, 4, query.get()));
    EXPECT_EQ(PATH_CORNER_OFFMESH, kinds[0]);
    EXPECT_EQ(path[1], polys[0]);

    float start[3], end[3];
    // A handle that is not in the path must be refused with all three polygons still in place.
    EXPECT_FALSE(corridor.EnterOffMeshLink(path[2] + 7, query.get(), start, end));
    EXPECT_EQ(3, corridor.GetPathCount());
    // The link sits at index 1, so two entries are removed and the polygon on the far side becomes
    // the first.
    ASSERT_TRUE(corridor.EnterOffMeshLink(path[1], query.get(), start, end));
    EXPECT_EQ(1, corridor.GetPathCount());
    EXPECT_EQ(path[2], corridor.GetFirstPoly());
    EXPECT_EQ(2.5f, corridor.GetPos()[0]);
    EXPECT_EQ(0.5f, start[0]);
}

// The row is one unit deep, so a move towards z = 3 is stopped at z = 1 while x still reaches 1.5.
// The slide ends in polygon 1, so polygon 0 drops off the front and five entries become four.
TEST(AgentCorridor, MovingOffTheMeshStopsAtItsBoundary)
{
    Fixture f;
    const float pos[3] = { 0.5f, 0, 0.5f }, target[3] = { 4.5f, 0, 0.5f };
    f.WholePath(pos, target);
    const float outside[3] = { 1.5f, 0, 3.0f };
    f.corridor.MoveStartPosition(outside, f.query.get(), &f.filter);
    EXPECT_FLOAT_EQ(1.5f, f.corridor.GetPos()[0]);
    EXPECT_FLOAT_EQ(1.0f, f.corridor.GetPos()[2]);
    ASSERT_EQ(4, f.corridor.GetPathCount());
    EXPECT_EQ(f.Poly(1), f.corridor.GetFirstPoly());
    EXPECT_TRUE(f.corridor.IsValid());

    // The target end moves the same way and grows the path.
    const float back[3] = { 0.5f, 0, 0.5f };
    f.corridor.MoveEndPosition(back, f.query.get(), &f.filter);
    EXPECT_EQ(0.5f, f.corridor.GetTarget()[0]);
}

// The path {0, 1, 0, 1, 2} doubles back on itself. The first call aims at a point 0.005 away,
// below the 0.01 minimum, and changes nothing. The second sends a ray 2 units to the target
// through 0, 1 and 2; the joint is polygon 2 at path index 4, so two new entries plus one kept
// make three.
TEST(AgentCorridor, ShortcutsAndTheChangeStamp)
{
    Fixture f("###", 3);
    const float pos[3] = { 0.5f, 0, 0.5f }, target[3] = { 2.5f, 0, 0.5f };
    const dtPolyHandle roundabout[] = { f.Poly(0), f.Poly(1), f.Poly(0), f.Poly(1), f.Poly(2) };
    f.corridor.Reset(f.Poly(0), pos);
    f.corridor.AssignCorridor(target, roundabout, 5, false);
    const float near[3] = { 0.505f, 0, 0.5f };
    f.corridor.ShortcutCorridor(near, 0.005f, f.query.get(), &f.filter);
    EXPECT_EQ(5, f.corridor.GetPathCount());
    f.corridor.ShortcutCorridor(target, 2.0f, f.query.get(), &f.filter);
    EXPECT_EQ(3, f.corridor.GetPathCount());
    EXPECT_EQ(f.Poly(2), f.corridor.GetLastPoly());

    EXPECT_EQ(f.mesh.GetChangeCounter(), f.corridor.GetStamp());
    // The stamp can be forced to 0 and then taken from the mesh again without touching the path.
    f.corridor.SetStamp(true);
    EXPECT_EQ(0u, f.corridor.GetStamp());
    f.corridor.SetStamp(false);
    EXPECT_EQ(f.mesh.GetChangeCounter(), f.corridor.GetStamp());
}

// The corridor holds just polygon 0, and the link that is switched off is not on its path. The
// stamp goes out of date all the same, since the counter belongs to the whole mesh. It shows that
// something changed, not what.
TEST(AgentCorridor, CorridorAfterALinkChangeIsOutOfDate)
{
    NavMeshTileWriter tile = GridTile(0, 0, 3, 1, 1.0f, 0.0f, 0.0f, "#.#");
    const float from[3] = { 0.5f, 0, 0.5f }, to[3] = { 2.5f, 0, 0.5f };
    const int link = tile.AddOffMeshLink(from, to, 0.5f, false);
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }));
    dtAgentCorridor corridor;
    ASSERT_TRUE(corridor.Init(&mesh, 8));
    corridor.Reset(PolyAt(mesh, 0, 0), from);
    EXPECT_EQ(mesh.GetChangeCounter(), corridor.GetStamp());
    ASSERT_EQ(NAV_SUCCESS, mesh.SetOffMeshActivated(PolyAt(mesh, 0, link), false));
    EXPECT_NE(mesh.GetChangeCounter(), corridor.GetStamp());
}

// The start goes 0, 1, 0, 1 before moving on. Splicing at the furthest common polygon removes the
// detour, so seven entries become five whether the short search returns {0, 1, 2} or goes on to 4.
TEST(AgentCorridor, ResearchShortensAWindingStart)
{
    Fixture f("#####");
    const float pos[3] = { 0.5f, 0, 0.5f }, target[3] = { 4.5f, 0, 0.5f };
    const dtPolyHandle winding[] = { f.Poly(0), f.Poly(1), f.Poly(0), f.Poly(1), f.Poly(2), f.Poly(3), f.Poly(4) };
    f.corridor.Reset(f.Poly(0), pos);
    f.corridor.AssignCorridor(target, winding, 7, false);
    EXPECT_TRUE(f.corridor.ResearchCorridorStart(f.query.get(), &f.filter));
    EXPECT_EQ(5, f.corridor.GetPathCount());
    // Two polygons are below the minimum of three, so the search is not even begun.
    f.corridor.AssignCorridor(target, winding, 2, false);
    EXPECT_FALSE(f.corridor.ResearchCorridorStart(f.query.get(), &f.filter));
}
