#pragma once

// Hand-made meshes for the navigation tests.
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

// A tile of square cells (NavMeshTileWriter::AddGridCells). The tile's box is (ox, y - 1, oz) to (ox + nx·size,
// y + 1, oz + nz·size), so edges on its sides become border edges.
NavMeshTileWriter GridTile(int tileX, int tileY, int nx, int nz, float size, float ox, float oz, const char* cells, float y = 0.0f);

// Loads tiles (in order, into slots 0, 1, ...) into mesh through a blob of the given grid.
dtResult LoadTiles(dtTiledMesh& mesh, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize = 10.0f,
    int tileCapacity = 16, int polygonCapacity = 256);
// The tile grid starts at origin (x, y, z; the world origin when null).
void WriteBlob(dynamic_array<uint8_t>& blob, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize = 10.0f,
    int tileCapacity = 16, int polygonCapacity = 256, const float* origin = nullptr);

// The handle of polygon index of the tile in slot.
dtPolyHandle PolyAt(const dtTiledMesh& mesh, int slot, int index);
