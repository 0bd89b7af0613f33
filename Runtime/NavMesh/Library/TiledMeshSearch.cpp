/*
 * Packs a tile's polygons and their links into one block, so that a reader can go through a
 * polygon's links without following the tile's linked list. BuildSearchPolygons counts the links
 * to size the block, then fills it in the same polygon order. Links that do not fit inside a
 * polygon go to an overflow array behind the polygons. If no block can be built, the tile's search
 * pointers stay null, so a reader has to test for that.
 */
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include <cstring>

namespace
{
// True if the detail triangles are just a fan from corner 0, in order: a quad must hold (0, 1, 2)
// and (0, 2, 3). The sub-mesh count is tested before the sub-mesh is read.
bool IsFanDetail(const dtTile* tile, int32_t index)
{
    const dtPolygon& polygon = tile->polygons[index];
    if (polygon.IsOffMeshLink() || index >= tile->header->detailSubMeshCount)
        return false;
    const dtDetailSubMesh& sub = tile->detailSubMeshes[index];
    if (sub.triangleCount != polygon.vertexCount - 2)
        return false;
    const uint16_t* corners = &tile->detailTriangles[size_t(sub.firstDetailTriangle) * NAV_DETAIL_TRIANGLE_WORDS];
    for (int t = 0; t < sub.triangleCount; ++t, corners += NAV_DETAIL_TRIANGLE_WORDS)
        if (corners[0] != 0 || corners[1] != t + 1 || corners[2] != t + 2)
            return false;
    return true;
}

// The flat bit comes only on top of the fan bit: level corners with other detail triangles still
// give 0.
uint8_t ShapeOf(const dtTile* tile, int32_t index)
{
    if (!IsFanDetail(tile, index))
        return 0;
    const dtPolygon& polygon = tile->polygons[index];
    const float height = tile->vertices[polygon.vertexIndexes[0] * 3 + 1];
    // Heights must match exactly. The negated comparison also makes a NaN height count as not
    // flat.
    for (int v = 1; v < polygon.vertexCount; ++v)
        if (!(tile->vertices[polygon.vertexIndexes[v] * 3 + 1] == height))
            return dtSearchPolygon::kFanDetail;
    return dtSearchPolygon::kFanDetail | dtSearchPolygon::kFlat;
}
}

void dtTiledMesh::BuildSearchPolygons(dtTile* tile) const
{
    // Cleared first, so that the early returns below leave no pointer into a freed or outdated
    // block.
    tile->searchPolygons = nullptr;
    tile->searchOverflow = nullptr;
    const dtTileHeader& header = *tile->header;
    size_t overflow = 0;
    for (int32_t p = 0; p < header.polygonCount; ++p)
    {
        int count = 0;
        for (uint32_t i = tile->polygons[p].firstLink; i != NAV_NULL_LINK; i = tile->links[i].next)
            count++;
        // linkCount is a uint8_t, so one polygon with 256 links makes the whole tile go without
        // search polygons.
        if (count > 255)
        {
            dtFree(tile->searchBlock);
            tile->searchBlock = nullptr;
            tile->searchBlockSize = 0;
            return;
        }
        overflow += count > dtSearchPolygon::kInlineLinks ? size_t(count - dtSearchPolygon::kInlineLinks) : 0;
    }
    // Room to start the polygons on a cache line.
    const size_t size = sizeof(dtSearchPolygon) * size_t(header.polygonCount) + sizeof(dtSearchLink) * overflow + 64;
    // A block that is already large enough is used again, so a rebuild need not allocate.
    if (tile->searchBlock == nullptr || tile->searchBlockSize < size)
    {
        dtFree(tile->searchBlock);
        tile->searchBlock = dtAllocate(size);
        tile->searchBlockSize = tile->searchBlock != nullptr ? size : 0;
        if (tile->searchBlock == nullptr)
            return;
    }
    std::memset(tile->searchBlock, 0, tile->searchBlockSize);
    // Rounds up to a multiple of 64: an address ending in 0x10 moves on to 0x40. At most 63 bytes
    // are skipped, which the extra 64 in the size cover.
    dtSearchPolygon* polygons = reinterpret_cast<dtSearchPolygon*>((reinterpret_cast<uintptr_t>(tile->searchBlock) + 63) & ~uintptr_t(63));
    dtSearchLink* overflowLinks = reinterpret_cast<dtSearchLink*>(polygons + header.polygonCount);
    const dtPolyHandle base = FirstPolyHandleOfTile(tile);
    const dtPolyHandle polyMask = (1u << m_PolyBits) - 1;
    uint32_t nextOverflow = 0;
    for (int32_t p = 0; p < header.polygonCount; ++p)
    {
        const dtPolygon& polygon = tile->polygons[p];
        dtSearchPolygon& search = polygons[p];
        search.flags = polygon.flags;
        // Overflow entries are handed out in polygon order, so those of one polygon lie side by
        // side from this index.
        search.firstOverflow = nextOverflow;
        std::memcpy(search.vertexIndexes, polygon.vertexIndexes, sizeof(search.vertexIndexes));
        search.areaAndType = polygon.areaAndType;
        search.vertexCount = polygon.vertexCount;
        search.shape = ShapeOf(tile, p);
        int count = 0;
        for (uint32_t i = polygon.firstLink; i != NAV_NULL_LINK; i = tile->links[i].next, ++count)
        {
            const dtPolyLink& link = tile->links[i];
            dtSearchLink& to = count < dtSearchPolygon::kInlineLinks ? search.links[count] : overflowLinks[nextOverflow++];
            to.ref = link.ref;
            to.edge = link.edge;
            to.side = link.side;
            to.boundsMin = link.boundsMin;
            to.boundsMax = link.boundsMax;
            const dtTile* neighbourTile;
            const dtPolygon* neighbour;
            if (polygon.IsOffMeshLink() || link.ref == 0 || ResolvePolyHandle(link.ref, &neighbourTile, &neighbour) != NAV_SUCCESS)
                continue;
            if (!neighbour->IsOffMeshLink())
            {
                // Without its polygon bits a handle is salt and slot, so equality with base means
                // the link stays in this tile.
                if (neighbourTile == tile && link.side == NAV_SIDE_NONE && link.edge < polygon.vertexCount && (link.ref & ~polyMask) == base)
                    to.side = dtSearchLink::kInternal;
                continue;
            }
            // For a ground polygon's link to an off-mesh link, edge now tells which end is
            // attached, 0 or 1, taken from the link that points back here. It stays 0xFF if none
            // does.
            to.edge = 0xFF;
            for (uint32_t k = neighbour->firstLink; k != NAV_NULL_LINK; k = neighbourTile->links[k].next)
                if (neighbourTile->links[k].ref == (base | dtPolyHandle(p)))
                {
                    to.edge = neighbourTile->links[k].edge & 1;
                    break;
                }
        }
        search.linkCount = uint8_t(count);
    }
    tile->searchPolygons = polygons;
    tile->searchOverflow = overflowLinks;
}

void dtTiledMesh::DropSearchPolygonsForTesting()
{
    // The null test in the condition covers a mesh that has no slot table.
    for (int i = 0; m_Tiles != nullptr && i < m_TileCapacity; ++i)
    {
        dtFree(m_Tiles[i].searchBlock);
        m_Tiles[i].searchBlock = nullptr;
        m_Tiles[i].searchBlockSize = 0;
        m_Tiles[i].searchPolygons = nullptr;
        m_Tiles[i].searchOverflow = nullptr;
    }
}
