#pragma once

// Hand-made navigation meshes: tiles of square cells and the blob of a few tiles (the sample
// data, the tests, the fuzz seeds).
#include <initializer_list>
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"

// A tile of square cells (NavMeshTileWriter::AddGridCells). The tile's box is (ox, y - 1, oz) to (ox + nx·size,
// y + 1, oz + nz·size), so edges on its sides become border edges.
NavMeshTileWriter GridTile(int tileX, int tileY, int nx, int nz, float size, float ox, float oz, const char* cells, float y = 0.0f);

// The blob of the tiles, in order, in slots 0, 1, ... of a grid of the given tile size and
// capacities; the tile grid starts at origin (x, y, z; the world origin when null).
void WriteBlob(dynamic_array<uint8_t>& blob, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize = 10.0f,
    int tileCapacity = 16, int polygonCapacity = 256, const float* origin = nullptr);
