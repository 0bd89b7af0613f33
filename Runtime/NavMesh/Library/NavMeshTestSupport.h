#pragma once

// Hand-made meshes for the navigation tests.
#include "Runtime/NavMesh/Library/NavMeshGridTiles.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

// Loads tiles (in order, into slots 0, 1, ...) into mesh through a blob of the given grid.
dtResult LoadTiles(dtTiledMesh& mesh, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize = 10.0f,
    int tileCapacity = 16, int polygonCapacity = 256);
// The handle of polygon index of the tile in slot.
dtPolyHandle PolyAt(const dtTiledMesh& mesh, int slot, int index);
