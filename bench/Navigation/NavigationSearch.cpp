// Path searches on two 100 x 100-cell meshes through the sliced search, against a plain Dijkstra
// over the same polygon adjacency (centre to centre), both over the same start and goal pairs:
// open terrain with scattered obstacles (the common case, where the search's estimate pays), and
// a serpentine maze (the worst case for it: nearly every path walks the whole maze). Each ratio is
// the best and the median of five rounds. Then a 100-agent crowd step with obstacle avoidance
// against the same crowd without it (on the maze).
// Goal: on the open terrain, Dijkstra's time at least 1.5 times the sliced search's
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <queue>
#include <random>
#include <vector>
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
const int kCells = 100;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Cells with a few walls of holes, so that paths bend.
std::vector<char> MazeCells()
{
    std::vector<char> cells(size_t(kCells * kCells), '#');
    // Walls lie at rows 10, 30, 50, 70 and 90, each 90 cells long. For k = 10, k / 20 is 0 and the
    // wall fills columns 0 to 89, open at the right; for k = 30 it is 1 and the wall fills 10 to
    // 99, open at the left. The gaps therefore alternate and a path has to cross nearly the full
    // width between walls.
    for (int k = 10; k < kCells; k += 20)
        for (int i = 0; i < kCells - 10; ++i)
            cells[size_t(k * kCells + ((k / 20) % 2 ? i + 10 : i))] = '.';
    cells.push_back(0);
    return cells;
}

// Open ground with about 12 % of it under rocks from 1 x 1 to 4 x 4 cells, at random.
std::vector<char> TerrainCells()
{
    std::vector<char> cells(size_t(kCells * kCells), '#');
    // A fixed seed with plain remainders, not a library distribution, gives the same terrain with
    // every standard library.
    std::mt19937 random(11);
    for (int rock = 0; rock < 260; ++rock)
    {
        const int size = 1 + int(random() % 4u);
        // The corner is at most 99 - size, so a rock stays inside the grid: one of size 4 starts
        // at 95 at the latest and ends at 98. Rocks may overlap, which only makes fewer holes.
        const int x0 = int(random() % uint32_t(kCells - size)), z0 = int(random() % uint32_t(kCells - size));
        for (int z = z0; z < z0 + size; ++z)
            for (int x = x0; x < x0 + size; ++x)
                cells[size_t(z * kCells + x)] = '.';
    }
    cells.push_back(0);
    return cells;
}

// The mesh may be used only when loaded is true; main checks this for both meshes before any
// search.
struct BenchMesh
{
    dtTiledMesh mesh;
    bool loaded = false;
};

// Turns a string of cells into a one-tile mesh in target. A failure is not returned but left in
// target.loaded.
void LoadMesh(BenchMesh& target, const std::vector<char>& cells)
{
    NavMeshTileWriter tile(0, 0);
    tile.AddGridCells(kCells, kCells, 1.0f, 0.0f, 0.0f, 0.0f, cells.data());
    tile.SetBoundsTree(true);
    dynamic_array<uint8_t> data(kMemNavigation), blob(kMemNavigation);
    tile.Write(data);
    const dtTiledMeshParams params = { { 0.0f, 0.0f, 0.0f }, float(kCells), float(kCells), 1, 16384 };
    NavMeshBlobWriter writer(params);
    writer.AddTile(1, data);
    writer.Write(blob);
    target.loaded = !NavFailed(target.mesh.InitFromBlob(blob.data(), blob.size()));
}

// The graph Dijkstra runs on. Polygon p has its neighbours, each with the distance to it, in
// edges[p], and its centre as x, y, z from centres[p * 3].
struct Adjacency
{
    std::vector<std::vector<std::pair<int, float>>> edges;
    std::vector<float> centres;
};

// Works in two passes, because the length of an edge needs the centres of both its ends. Only tile
// 0 is read, which is the whole mesh here.
Adjacency BuildAdjacency(const dtTiledMesh& mesh)
{
    const dtTile* tile = mesh.GetTile(0);
    Adjacency graph;
    const int count = tile->header->polygonCount;
    graph.edges.resize(size_t(count));
    // The new floats are zero, which the sums below rely on.
    graph.centres.resize(size_t(count) * 3);
    for (int p = 0; p < count; ++p)
    {
        const dtPolygon& polygon = tile->polygons[p];
        for (int v = 0; v < polygon.vertexCount; ++v)
            for (int axis = 0; axis < 3; ++axis)
                graph.centres[size_t(p) * 3 + axis] += tile->vertices[polygon.vertexIndexes[v] * 3 + axis] / polygon.vertexCount;
    }
    // A polygon's links form a list through the tile's link array, from firstLink until
    // NAV_NULL_LINK.
    for (int p = 0; p < count; ++p)
        for (uint32_t i = tile->polygons[p].firstLink; i != NAV_NULL_LINK; i = tile->links[i].next)
        {
            // The low bits of a handle are the polygon's index within its tile. With 14 such bits,
            // handle 16,389 (16,384 + 5) masks to 5. Dropping the rest is right only because there
            // is a single tile.
            const int q = int(tile->links[i].ref & ((1u << mesh.GetPolyBits()) - 1));
            // The cells all lie at height 0, so x and z alone give the distance.
            const float dx = graph.centres[size_t(q) * 3] - graph.centres[size_t(p) * 3];
            const float dz = graph.centres[size_t(q) * 3 + 2] - graph.centres[size_t(p) * 3 + 2];
            graph.edges[size_t(p)].push_back({ q, std::sqrt(dx * dx + dz * dz) });
        }
    return graph;
}

// Returns the number of polygons on the shortest path, both ends included; it is 1 when start is
// the goal, and also when the goal can't be reached. The caller sizes distance and parent to the
// polygon count, and they are refilled on each call. The expansions are added to expanded, which
// is not reset here.
int Dijkstra(const Adjacency& graph, int start, int goal, std::vector<float>& distance, std::vector<int>& parent, long& expanded)
{
    std::fill(distance.begin(), distance.end(), 1e30f);
    std::fill(parent.begin(), parent.end(), -1);
    typedef std::pair<float, int> Entry;
    // With std::greater the smallest distance comes out first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    distance[size_t(start)] = 0.0f;
    open.push({ 0.0f, start });
    while (!open.empty())
    {
        const Entry top = open.top();
        open.pop();
        // No edge is negative, so the goal's distance is final once it is taken out, and the rest
        // need not be visited. The goal itself is not counted as expanded.
        if (top.second == goal)
            break;
        // An improved polygon is pushed again and its old entry stays in the queue. If one was
        // pushed at 9 and then at 7, the 7 is expanded and the 9 is dropped here when it surfaces.
        if (top.first > distance[size_t(top.second)])
            continue;
        expanded++;
        for (const auto& edge : graph.edges[size_t(top.second)])
        {
            const float d = top.first + edge.second;
            if (d < distance[size_t(edge.first)])
            {
                distance[size_t(edge.first)] = d;
                parent[size_t(edge.first)] = top.second;
                open.push({ d, edge.first });
            }
        }
    }
    int length = 0;
    // The start keeps parent -1, as no distance can fall below its 0, so the walk back ends there.
    for (int p = goal; p != -1; p = parent[size_t(p)])
        length++;
    return length;
}
}

// Seconds per step of 100 agents crossing the mesh in both directions.
double CrowdStep(const dtTiledMesh& mesh, uint8_t flags)
{
    const int kAgents = 100;
    const int kSteps = BenchCount(100, 3);
    dtAgentCrowd crowd;
    // A crowd that can't be set up counts as 0 seconds, which main's ratio guards against.
    if (!crowd.Init(kAgents, 0.5f, &mesh, 1000))
        return 0.0;
    dtCrowdMemberParams params = {};
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.0f;
    params.priority = 50;
    params.updateFlags = flags;
    params.walkableMask = 0xFFFFFFFFu;
    const dtAreaFilter filter;
    const float extents[3] = { 1, 1, 1 };
    for (int i = 0; i < kAgents; ++i)
    {
        // The integer division puts two agents on each row, walking towards each other: agents 0
        // and 1 share z = 5.5, agents 98 and 99 share z = 54.5.
        const float z = 5.5f + float(i / 2);
        const float start[3] = { i % 2 ? 95.5f : 4.5f, 0.0f, z }, goal[3] = { i % 2 ? 4.5f : 95.5f, 0.0f, z };
        const int agent = crowd.AddAgent(start, params);
        dtPolyHandle ref = 0;
        float nearest[3];
        // The target is requested as a polygon and a point, so the goal is first matched to the
        // mesh.
        crowd.GetQuery()->FindNearestPoly(goal, extents, &filter, &ref, nearest);
        crowd.RequestTarget(agent, ref, nearest);
    }
    // Ten untimed steps, half a simulated second, keep the crowd's first work with its new targets
    // out of the average.
    for (int i = 0; i < 10; ++i)
        crowd.Update(0.05f, nullptr, nullptr);
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kSteps; ++i)
        crowd.Update(0.05f, nullptr, nullptr);
    return Seconds(started) / kSteps;
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; with an even count
// the upper of the two middle values is returned.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The two searches over the same pairs on one mesh, five rounds; prints their lines.
void CompareSearches(const char* name, const dtTiledMesh& mesh, const BenchGoal* goal)
{
    const int searches = BenchCount(400, 10);
    const int rounds = BenchCount(5, 1);
    dtMeshQuery* query = dtMeshQuery::Create(&mesh, 16384);
    const int polygonCount = mesh.GetTile(0)->header->polygonCount;
    // The seed is the same for each mesh and run. A pair may repeat or have one polygon as both
    // ends.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < searches; ++i)
        pairs.push_back({ int(random() % uint32_t(polygonCount)), int(random() % uint32_t(polygonCount)) });

    const Adjacency graph = BuildAdjacency(mesh);
    const dtAreaFilter filter;
    // As long as the mesh's limit on polygons, so a path that visits none twice fits.
    std::vector<dtPolyHandle> path(16384);
    // Allocated once for all searches, so Dijkstra's time holds the refilling of these arrays but
    // not their allocation.
    std::vector<float> distance(size_t(polygonCount), 0.0f);
    std::vector<int> parent(size_t(polygonCount), -1);
    std::vector<double> ratios;
    double bestLibrary = 1e30, bestDijkstra = 1e30;
    long libraryPolygons = 0, dijkstraPolygons = 0, libraryExpanded = 0, dijkstraExpanded = 0;
    for (int round = 0; round < rounds; ++round)
    {
        // Each round repeats the same pairs; resetting here makes the printed counts those of one
        // round, not of all.
        libraryPolygons = dijkstraPolygons = libraryExpanded = dijkstraExpanded = 0;
        auto started = std::chrono::steady_clock::now();
        for (const auto& pair : pairs)
        {
            const dtPolyHandle start = mesh.FirstPolyHandleOfTile(mesh.GetTile(0)) | dtPolyHandle(pair.first);
            const dtPolyHandle end = mesh.FirstPolyHandleOfTile(mesh.GetTile(0)) | dtPolyHandle(pair.second);
            const float* a = &graph.centres[size_t(pair.first) * 3];
            const float* b = &graph.centres[size_t(pair.second) * 3];
            int count = 0, done = 0;
            // The limit of 1,048,576 iterations is far above the polygon count, so the sliced
            // search gets to run through in one call. A search not in progress after its start is
            // not continued, and done stays 0.
            if (NavInProgress(query->BeginPathSearch(start, end, a, b, &filter)))
                query->ContinuePathSearch(1 << 20, &done);
            libraryExpanded += done;
            query->FinishPathSearch(path.data(), &count, int(path.size()));
            libraryPolygons += count;
        }
        const double librarySeconds = Seconds(started);
        started = std::chrono::steady_clock::now();
        for (const auto& pair : pairs)
            dijkstraPolygons += Dijkstra(graph, pair.first, pair.second, distance, parent, dijkstraExpanded);
        const double dijkstraSeconds = Seconds(started);
        bestLibrary = std::min(bestLibrary, librarySeconds);
        bestDijkstra = std::min(bestDijkstra, dijkstraSeconds);
        // Each ratio pairs two times of the same round, so a slow spell of the machine weighs less
        // than in a ratio across rounds.
        ratios.push_back(dijkstraSeconds / librarySeconds);
    }
    printf("path searches on %s, %d x %d cells (%d polygons), %d pairs\n", name, kCells, kCells, polygonCount, searches);
    printf("  sliced search: %.0f searches/s (%ld path polygons, %ld polygons expanded)\n", searches / bestLibrary, libraryPolygons, libraryExpanded);
    printf("  plain Dijkstra: %.0f searches/s (%ld path polygons, %ld polygons expanded)\n", searches / bestDijkstra, dijkstraPolygons, dijkstraExpanded);
    if (goal != nullptr)
        PrintBenchGoal("  Dijkstra time / search time", ratios, *goal);
    else
        printf("  Dijkstra time / search time: %.2f best, %.2f median (the worst case for the estimate; no goal)\n",
            *std::max_element(ratios.begin(), ratios.end()), Median(ratios));
    dtMeshQuery::Destroy(query);
}

int main()
{
    // Comes before the meshes, whose building allocates through the engine's memory labels.
    ThreadInitializeMemory();
    BenchMesh terrain, maze;
    LoadMesh(terrain, TerrainCells());
    LoadMesh(maze, MazeCells());
    if (!terrain.loaded || !maze.loaded)
    {
        printf("the benchmark meshes did not load\n");
        return 1;
    }
    const BenchGoal faster = AtLeast(1.5);
    CompareSearches("open terrain with obstacles", terrain.mesh, &faster);
    CompareSearches("a serpentine maze", maze.mesh, nullptr);
    const dtTiledMesh& mesh = maze.mesh;

    // Both crowd runs share these flags and differ only in the avoidance bit, so their ratio shows
    // what avoidance adds.
    const uint8_t steering = MEMBER_ANTICIPATE_TURNS | MEMBER_AUTO_BRAKING | MEMBER_SEPARATION | MEMBER_OPTIMIZE_VISIBILITY;
    const double plain = CrowdStep(mesh, steering);
    const double avoiding = CrowdStep(mesh, steering | MEMBER_OBSTACLE_AVOIDANCE);
    printf("crowd step, 100 agents\n");
    printf("  without avoidance: %.3f ms\n", plain * 1000.0);
    printf("  with avoidance: %.3f ms\n", avoiding * 1000.0);
    printf("  with / without: %.2f\n", plain > 0.0 ? avoiding / plain : 0.0);
    return 0;
}
