/*
 * Reads and changes the run-time state of off-mesh links, addressed by polygon handle. Each call
 * resolves the handle first, so a stale handle or one to a ground polygon is refused. State bits
 * sit in the link's polygon, while owner and cost values sit in its record, with a bit in the
 * polygon telling whether they are set. Activating a link by handle or changing its cost advances
 * the change counter; occupancy and owner changes do not.
 */
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"

dtPolygon* dtTiledMesh::FindOffMeshPolygon(dtPolyHandle handle) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (ResolvePolyHandle(handle, &tile, &polygon) != NAV_SUCCESS || !polygon->IsOffMeshLink())
        return nullptr;
    return const_cast<dtPolygon*>(polygon);
}

dtOffMeshRecord* dtTiledMesh::FindOffMeshRecord(dtPolyHandle handle, dtPolygon** polygonOut) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (ResolvePolyHandle(handle, &tile, &polygon) != NAV_SUCCESS || !polygon->IsOffMeshLink())
        return nullptr;
    // Records run parallel to the off-mesh polygons: if those start at 40, polygon 42 has record
    // 2. The range test covers a link polygon outside that run.
    const int64_t index = int64_t(polygon - tile->polygons) - tile->header->firstOffMeshPolygon;
    if (index < 0 || index >= tile->header->offMeshCount)
        return nullptr;
    if (polygonOut != nullptr)
        *polygonOut = const_cast<dtPolygon*>(polygon);
    return &tile->offMeshRecords[index];
}

const dtOffMeshRecord* dtTiledMesh::GetOffMeshRecord(dtPolyHandle handle) const
{
    return FindOffMeshRecord(handle, nullptr);
}

void dtTiledMesh::AdvanceChangeCounter()
{
    m_ChangeCounter++;
    // Zero is skipped on wrap-around, so an advance never leaves the counter at 0.
    if (m_ChangeCounter == 0)
        m_ChangeCounter = 1;
}

// Gives the link's two points in the order of travel, judged by the polygon the traveller comes
// from.
dtResult dtTiledMesh::OffMeshLinkEndpoints(dtPolyHandle previousHandle, dtPolyHandle linkHandle, float* start, float* end) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (ResolvePolyHandle(linkHandle, &tile, &polygon) != NAV_SUCCESS || !polygon->IsOffMeshLink())
        return NAV_FAILURE;
    int first = 0, second = 1;
    for (uint32_t i = polygon->firstLink; i != NAV_NULL_LINK; i = tile->links[i].next)
    {
        // Edge 0 marks the link to the ground at the start. Coming from any other polygon means
        // entering at the end, so the points are exchanged. Without such a link the stored order
        // stands.
        if (tile->links[i].edge == 0)
        {
            if (tile->links[i].ref != previousHandle)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    dtCopy(start, &tile->vertices[polygon->vertexIndexes[first] * 3]);
    dtCopy(end, &tile->vertices[polygon->vertexIndexes[second] * 3]);
    return NAV_SUCCESS;
}

void dtTiledMesh::ActivateAllOffMeshLinks()
{
    for (int t = 0; m_Tiles != nullptr && t < m_TileCapacity; ++t)
    {
        dtTile& tile = m_Tiles[t];
        if (tile.header == nullptr)
            continue;
        for (int32_t k = 0; k < tile.header->offMeshCount; ++k)
        {
            dtPolygon& polygon = tile.polygons[tile.header->firstOffMeshPolygon + k];
            if (polygon.IsOffMeshLink())
                polygon.LinkState() = NAV_LINK_ACTIVATED;
        }
    }
}

// Fails also when the link is already in the wanted state, and then the change counter stays as it
// was.
dtResult dtTiledMesh::SetOffMeshActivated(dtPolyHandle handle, bool on)
{
    dtPolygon* polygon = FindOffMeshPolygon(handle);
    if (polygon == nullptr || ((polygon->LinkState() & NAV_LINK_ACTIVATED) != 0) == on)
        return NAV_FAILURE;
    if (on)
        polygon->LinkState() |= NAV_LINK_ACTIVATED;
    else
        polygon->LinkState() &= uint16_t(~NAV_LINK_ACTIVATED);
    AdvanceChangeCounter();
    return NAV_SUCCESS;
}

dtResult dtTiledMesh::SetOffMeshOccupied(dtPolyHandle handle, bool on)
{
    dtPolygon* polygon = FindOffMeshPolygon(handle);
    if (polygon == nullptr)
        return NAV_FAILURE;
    if (on)
        polygon->LinkState() |= NAV_LINK_OCCUPIED;
    else
        polygon->LinkState() &= uint16_t(~NAV_LINK_OCCUPIED);
    return NAV_SUCCESS;
}

bool dtTiledMesh::IsOffMeshLinkFree(dtPolyHandle handle) const
{
    const dtPolygon* polygon = FindOffMeshPolygon(handle);
    // Both bits are masked and compared with the activated one alone, so a link that is occupied
    // or not activated is not free.
    return polygon != nullptr && (polygon->LinkState() & (NAV_LINK_ACTIVATED | NAV_LINK_OCCUPIED)) == NAV_LINK_ACTIVATED;
}

dtResult dtTiledMesh::GetOffMeshLinkState(dtPolyHandle handle, uint16_t& state) const
{
    const dtPolygon* polygon = FindOffMeshPolygon(handle);
    if (polygon == nullptr)
        return NAV_FAILURE;
    state = polygon->LinkState();
    return NAV_SUCCESS;
}

dtResult dtTiledMesh::GetOffMeshLinkType(dtPolyHandle handle, uint16_t& type) const
{
    const dtPolygon* polygon = FindOffMeshPolygon(handle);
    if (polygon == nullptr)
        return NAV_FAILURE;
    type = polygon->LinkType();
    return NAV_SUCCESS;
}

dtResult dtTiledMesh::SetOffMeshOwnerId(dtPolyHandle handle, uint32_t id)
{
    dtPolygon* polygon;
    dtOffMeshRecord* record = FindOffMeshRecord(handle, &polygon);
    if (record == nullptr)
        return NAV_FAILURE;
    // The bit, not the value, says that an owner exists, so an id of 0 counts as an owner.
    polygon->LinkState() |= NAV_LINK_HAS_OWNER;
    record->ownerId = id;
    return NAV_SUCCESS;
}

dtResult dtTiledMesh::GetOffMeshOwnerId(dtPolyHandle handle, uint32_t& id) const
{
    dtPolygon* polygon;
    const dtOffMeshRecord* record = FindOffMeshRecord(handle, &polygon);
    if (record == nullptr)
        return NAV_FAILURE;
    // A valid link without an owner gets its own status bit, which sets it apart from a bad
    // handle; id is left untouched.
    if (!(polygon->LinkState() & NAV_LINK_HAS_OWNER))
        return NAV_FAILURE | NAV_VALUE_NOT_SET;
    id = record->ownerId;
    return NAV_SUCCESS;
}

// Zero or more sets the override, so a cost of 0 is a real one; a negative cost removes it. The
// counter advances even if the value stays the same.
dtResult dtTiledMesh::SetOffMeshCostOverride(dtPolyHandle handle, float cost)
{
    dtPolygon* polygon;
    dtOffMeshRecord* record = FindOffMeshRecord(handle, &polygon);
    if (record == nullptr)
        return NAV_FAILURE;
    if (cost >= 0.0f)
    {
        polygon->LinkState() |= NAV_LINK_HAS_COST;
        record->costOverride = cost;
    }
    else
    {
        polygon->LinkState() &= uint16_t(~NAV_LINK_HAS_COST);
        record->costOverride = -1.0f;
    }
    AdvanceChangeCounter();
    return NAV_SUCCESS;
}
