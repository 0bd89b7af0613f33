#include "fuzz/seeds/NavMeshSeeds.h"
#include <cstring>
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"

namespace
{
const uint32_t kSalt = 1u << 14; // a salt of 1 above 4 tile bits and 10 polygon bits

NavMeshTileWriter Grid(int tileX, int nx, int nz, float ox, float y)
{
    NavMeshTileWriter tile(tileX, 0);
    const float boundsMin[3] = { ox, y - 1.0f, 0.0f };
    const float boundsMax[3] = { ox + nx, y + 1.0f, float(nz) };
    tile.SetBounds(boundsMin, boundsMax);
    const char cells[] = "#1#2#1#2#1#2#1#2";
    tile.AddGridCells(nx, nz, 1.0f, ox, 0.0f, y, cells);
    return tile;
}

void Blob(dynamic_array<uint8_t>& out, std::initializer_list<const NavMeshTileWriter*> tiles)
{
    const dtTiledMeshParams params = { { 0.0f, 0.0f, 0.0f }, 4.0f, 4.0f, 16, 1024 };
    NavMeshBlobWriter writer(params);
    uint32_t slot = 0;
    for (const NavMeshTileWriter* tile : tiles)
    {
        dynamic_array<uint8_t> data(kMemNavigation);
        tile->Write(data);
        writer.AddTile(kSalt | (slot++ << 10), data);
    }
    writer.Write(out);
}
}

void WriteNavMeshSeeds(NavMeshSeedSink sink)
{
    NavMeshTileWriter left = Grid(0, 4, 4, 0.0f, 0.0f);
    NavMeshTileWriter right = Grid(1, 4, 2, 4.0f, 0.0f);
    left.SetBoundsTree(true);
    const float start[3] = { 1.5f, 0.0f, 1.5f }, end[3] = { 5.5f, 0.0f, 1.5f };
    left.AddOffMeshLink(start, end, 0.5f, true, 1, 2, 1);
    dynamic_array<uint8_t> blob(kMemNavigation);
    Blob(blob, { &left, &right });
    sink("two-tiles", blob.data(), blob.size());
    sink("cut", blob.data(), blob.size() / 2);

    // One vertex index beyond the tile's vertices.
    dynamic_array<uint8_t> damaged(blob);
    const size_t firstPolygon = sizeof(dtMeshBlobHeader) + sizeof(dtMeshBlobTileHeader) + sizeof(dtTileHeader) + 25 * 12 + 2 * 12;
    const uint16_t farVertex = 999;
    std::memcpy(damaged.data() + firstPolygon + 4, &farVertex, 2);
    sink("vertex-out-of-range", damaged.data(), damaged.size());

    NavMeshTileWriter stacked = Grid(0, 1, 1, 0.0f, 0.0f);
    stacked.SetHeightMesh(true);
    stacked.SetDetail(0, { 0, 3, 0, 0, 3, 1, 1, 3, 1, 1, 3, 0 }, { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 });
    stacked.SetBoundsTree(true);
    Blob(blob, { &stacked });
    sink("height-mesh", blob.data(), blob.size());

    // The bounds tree's escape offset pointing past its end.
    damaged = blob;
    const int32_t escape = -40;
    const size_t nodeAt = blob.size() - 16 + 12;
    std::memcpy(damaged.data() + nodeAt, &escape, 4);
    sink("escape-out-of-tree", damaged.data(), damaged.size());

    Blob(blob, {});
    sink("empty", blob.data(), blob.size());

    // A header alone that claims a tile and four million tile slots (the record is not there),
    // and a real tile under that capacity (legal: only its slot is made).
    const dtTiledMeshParams wide = { { 0.0f, 0.0f, 0.0f }, 4.0f, 4.0f, 1 << 20, 4 };
    NavMeshBlobWriter lone(wide);
    lone.Write(blob);
    const int32_t oneTile = 1;
    std::memcpy(blob.data() + 8, &oneTile, 4);
    sink("oversized-header", blob.data(), blob.size());
    NavMeshTileWriter square = Grid(0, 1, 1, 0.0f, 0.0f);
    dynamic_array<uint8_t> data(kMemNavigation);
    square.Write(data);
    NavMeshBlobWriter wideWriter(wide);
    wideWriter.AddTile((1u << 22) | (5u << 2), data);
    wideWriter.Write(blob);
    sink("wide-capacity-one-tile", blob.data(), blob.size());
    // Two tiles side by side in slots far apart, the highest legal one among them: one slot
    // each is made.
    NavMeshTileWriter beside = Grid(1, 1, 1, 4.0f, 0.0f);
    dynamic_array<uint8_t> besideData(kMemNavigation);
    beside.Write(besideData);
    NavMeshBlobWriter farWriter(wide);
    farWriter.AddTile((1u << 22) | (((1u << 20) - 1) << 2), data);
    farWriter.AddTile((3u << 22) | (7u << 2), besideData);
    farWriter.Write(blob);
    sink("wide-capacity-slots-far-apart", blob.data(), blob.size());
}
