/*
 * Builds single tiles of square cells and packs several into a blob, giving them consecutive slots
 * in the order listed.
 */
#include "Runtime/NavMesh/Library/NavMeshGridTiles.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

NavMeshTileWriter GridTile(int tileX, int tileY, int nx, int nz, float size, float ox, float oz, const char* cells, float y)
{
    NavMeshTileWriter writer(tileX, tileY);
    // The box sides use the same expressions as the outermost grid corners in AddGridCells, so the
    // exact comparison in EdgeNeighbour finds them equal.
    const float boundsMin[3] = { ox, y - 1.0f, oz };
    const float boundsMax[3] = { ox + nx * size, y + 1.0f, oz + nz * size };
    writer.SetBounds(boundsMin, boundsMax);
    writer.AddGridCells(nx, nz, size, ox, oz, y, cells);
    return writer;
}

void WriteBlob(dynamic_array<uint8_t>& blob, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize, int tileCapacity, int polygonCapacity,
    const float* origin)
{
    dtTiledMeshParams params = { { 0.0f, 0.0f, 0.0f }, tileSize, tileSize, tileCapacity, polygonCapacity };
    if (origin != nullptr)
        for (int i = 0; i < 3; ++i)
            params.origin[i] = origin[i];
    NavMeshBlobWriter writer(params);
    uint32_t slot = 0;
    const uint32_t polyBits = dtLog2(dtNextPowerOfTwo(unsigned(polygonCapacity)));
    const uint32_t tileBits = dtLog2(dtNextPowerOfTwo(unsigned(tileCapacity)));
    for (const NavMeshTileWriter* tile : tiles)
    {
        dynamic_array<uint8_t> data(kMemNavigation);
        tile->Write(data);
        // The handle joins salt 1, the slot and polygon index 0. Capacities of 256 polygons and 16
        // tiles take 8 and 4 bits, so slot 2 gives 0x1200.
        writer.AddTile((1u << (polyBits + tileBits)) | (slot++ << polyBits), data);
    }
    writer.Write(blob);
}
