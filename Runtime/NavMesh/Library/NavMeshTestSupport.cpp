/*
 * Loads hand-made tiles into a mesh through a temporary blob and forms handles to their polygons.
 */
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

dtResult LoadTiles(dtTiledMesh& mesh, std::initializer_list<const NavMeshTileWriter*> tiles, float tileSize, int tileCapacity, int polygonCapacity)
{
    dynamic_array<uint8_t> blob(kMemNavigation);
    WriteBlob(blob, tiles, tileSize, tileCapacity, polygonCapacity);
    const dtResult status = mesh.InitFromBlob(blob.data(), blob.size());
    // Links are written with a zero state, so they need activating after the load.
    mesh.ActivateAllOffMeshLinks();
    return status;
}

dtPolyHandle PolyAt(const dtTiledMesh& mesh, int slot, int index)
{
    // index must fit in the handle's polygon bits, or it would spill into the slot.
    return mesh.FirstPolyHandleOfTile(mesh.GetTile(slot)) | dtPolyHandle(index);
}
