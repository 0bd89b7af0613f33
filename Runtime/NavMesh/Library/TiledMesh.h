#pragma once

#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"

// A link as the path search reads it: the neighbour's handle and the link's edge, side and
// limits. A link from a ground polygon into an off-mesh link polygon has, instead of its own
// edge (0xFF), the edge of the link polygon's first link back (0 or 1; 0xFF when there is none).
// A link across an internal edge to a ground polygon of the same tile has side kInternal.
struct dtSearchLink
{
    enum : uint8_t { kInternal = 0xFE };
    dtPolyHandle ref;
    uint8_t edge;
    uint8_t side;
    uint8_t boundsMin;
    uint8_t boundsMax;
};

// What the path search reads of one polygon, in one cache line: its flags, area and type,
// vertex indexes, the shape bits below, and its links in list order (the first kInlineLinks
// here, the others in the tile's overflow links from firstOverflow). Ground polygons' flags,
// areas, vertices and detail never change once the tile is added; an off-mesh link's state is
// read from its polygon.
struct dtSearchPolygon
{
    enum { kInlineLinks = 5 };
    enum : uint8_t
    {
        // The detail triangles are the fan of the polygon's own vertices, (0, k, k + 1) in order.
        kFanDetail = 1,
        // Besides, every vertex has the same height.
        kFlat = 2,
    };
    uint32_t flags;
    uint32_t firstOverflow;
    uint16_t vertexIndexes[NAV_MAX_POLY_VERTICES];
    uint8_t areaAndType;
    uint8_t vertexCount;
    uint8_t linkCount;
    uint8_t shape;
    dtSearchLink links[kInlineLinks];

    bool IsOffMeshLink() const { return (areaAndType >> 6) == NAV_POLYTYPE_OFFMESH_LINK; }
};

// One tile slot of the mesh: its salt, its link free list and pointers into its data.
struct dtTile
{
    uint32_t salt;
    uint32_t linksFreeList;
    dtTileHeader* header;
    dtPolygon* polygons;
    float* vertices;
    dtPolyLink* links;
    dtDetailSubMesh* detailSubMeshes;
    float* detailVertices;
    uint16_t* detailTriangles;
    dtBoundsNode* boundsNodes;
    dtOffMeshRecord* offMeshRecords;
    uint8_t* data;
    int32_t dataSize;
    int32_t flags;
    dtTile* next;
    // The search's copy of the polygons (made when the tile is added and remade when its links
    // change), then the overflow links; null when memory ran out or a polygon has more than 255
    // links, and the search reads the tile's own arrays.
    dtSearchPolygon* searchPolygons;
    dtSearchLink* searchOverflow;
    void* searchBlock;
    size_t searchBlockSize;
};

static_assert(sizeof(dtSearchLink) == 8);
static_assert(sizeof(dtSearchPolygon) == 64);

enum : int32_t { NAV_TILE_OWNS_DATA = 1 };

// Calls visit(polygon index) for every leaf of the tile's bounds tree that overlaps the box, which
// is clamped to the tile's bounds and quantized; subtrees that miss it are skipped whole.
template<class Visit>
void WalkBoundsTree(const dtTile* tile, const float* qmin, const float* qmax, Visit visit)
{
    const dtTileHeader& header = *tile->header;
    int bmin[3], bmax[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const float lo = dtClamp(qmin[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
        const float hi = dtClamp(qmax[axis], header.boundsMin[axis], header.boundsMax[axis]) - header.boundsMin[axis];
        bmin[axis] = dtQuantizeLower(lo, header.boundsQuantization);
        bmax[axis] = dtQuantizeUpper(hi, header.boundsQuantization);
    }
    const dtBoundsNode* node = tile->boundsNodes;
    const dtBoundsNode* end = tile->boundsNodes + header.boundsNodeCount;
    while (node < end)
    {
        const bool overlap = bmin[0] <= node->boundsMax[0] && bmax[0] >= node->boundsMin[0]
            && bmin[1] <= node->boundsMax[1] && bmax[1] >= node->boundsMin[1]
            && bmin[2] <= node->boundsMax[2] && bmax[2] >= node->boundsMin[2];
        const bool leaf = node->i >= 0;
        if (leaf && overlap)
            visit(node->i);
        if (overlap || leaf)
            node++;
        else
            node += -node->i;
    }
}

// Checks that a tile's counts fit its bytes and that every index it holds lies inside its
// array, so that linking and queries may follow them.
bool ValidateTileData(const uint8_t* data, int32_t dataSize);

// The run-time form of a mesh blob: tile slots, a hash from cell to tiles and the links that
// join polygons within tiles, across borders and through off-mesh links.
class dtTiledMesh
{
public:
    dtTiledMesh();
    ~dtTiledMesh();
    dtTiledMesh(const dtTiledMesh&) = delete;
    dtTiledMesh& operator=(const dtTiledMesh&) = delete;

    // slotCount (when not -1) makes only that many of the capacity's tile slots: the handles
    // keep the capacity's layout, and a slot past them is never handed out. slotIndices (when
    // given: slotCount ascending indices below the capacity) names the slots made; otherwise
    // they are the first slotCount.
    dtResult Init(const dtTiledMeshParams& params, int32_t slotCount = -1, const uint32_t* slotIndices = nullptr);
    dtResult InitFromBlob(const uint8_t* blob, size_t blobSize);
    dtResult AddTile(uint8_t* data, int32_t dataSize, int32_t flags, dtTileHandle wantedHandle, dtTileHandle* outHandle);

    const dtTile* GetTileAt(int x, int y, int layer) const;
    int TilesInCell(int x, int y, const dtTile** out, int max) const;
    int TilesBeside(int x, int y, int side, const dtTile** out, int max) const;
    void TileCoordinatesAt(const float* position, int& tx, int& ty) const;
    // The slots made, 0 to GetTileCapacity() - 1 (not their handles' indices when the slots
    // were named).
    const dtTile* GetTile(int index) const;
    int GetTileCapacity() const { return m_TileCapacity; }
    int GetTileCount() const { return m_TileCount; }

    dtPolyHandle FirstPolyHandleOfTile(const dtTile* tile) const;
    dtResult ResolvePolyHandle(dtPolyHandle handle, const dtTile** tile, const dtPolygon** polygon) const;
    void ResolvePolyHandleUnchecked(dtPolyHandle handle, const dtTile** tile, const dtPolygon** polygon) const;
    bool IsValidPolyHandle(dtPolyHandle handle) const;

    dtPolyHandle EncodePolyHandle(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const;
    void DecodePolyHandle(dtPolyHandle handle, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const;
    uint32_t GetSaltBits() const { return m_SaltBits; }
    uint32_t GetTileBits() const { return m_TileBits; }
    uint32_t GetPolyBits() const { return m_PolyBits; }

    dtResult OffMeshLinkEndpoints(dtPolyHandle previousHandle, dtPolyHandle linkHandle, float* start, float* end) const;
    void ActivateAllOffMeshLinks();
    dtResult SetOffMeshActivated(dtPolyHandle handle, bool on);
    dtResult SetOffMeshOccupied(dtPolyHandle handle, bool on);
    bool IsOffMeshLinkFree(dtPolyHandle handle) const;
    dtResult GetOffMeshLinkState(dtPolyHandle handle, uint16_t& state) const;
    dtResult GetOffMeshLinkType(dtPolyHandle handle, uint16_t& type) const;
    dtResult SetOffMeshOwnerId(dtPolyHandle handle, uint32_t id);
    dtResult GetOffMeshOwnerId(dtPolyHandle handle, uint32_t& id) const;
    dtResult SetOffMeshCostOverride(dtPolyHandle handle, float cost);
    const dtOffMeshRecord* GetOffMeshRecord(dtPolyHandle handle) const;

    int CollectTilePolygons(const dtTile* tile, const float* qmin, const float* qmax, dtPolyHandle* out, int max) const;
    dtPolyHandle NearestPolygonInTile(const dtTile* tile, const float* center, const float* extents, float* nearest) const;
    void ClosestPointOnPolygonInTile(const dtTile* tile, int polygonIndex, const float* point, float* closest) const;

    // The cells that hold tiles (empty when minimum exceeds maximum).
    void GetUsedCells(int& minX, int& minY, int& maxX, int& maxY) const { minX = m_MinCellX; minY = m_MinCellY; maxX = m_MaxCellX; maxY = m_MaxCellY; }

    uint32_t GetChangeCounter() const { return m_ChangeCounter; }
    void SetChangeCounterForTesting(uint32_t value) { m_ChangeCounter = value; }
    // Frees every tile's search copies, as when memory ran out making them.
    void DropSearchPolygonsForTesting();
    const dtTiledMeshParams& GetParams() const { return m_Params; }

private:
    void Release();
    void ForgetUsedCells();
    void SetHandleMasks();
    void AdvanceChangeCounter();
    dtOffMeshRecord* FindOffMeshRecord(dtPolyHandle handle, dtPolygon** polygon) const;
    dtPolygon* FindOffMeshPolygon(dtPolyHandle handle) const;
    uint32_t AllocateLink(dtTile* tile);
    void AddLink(dtTile* tile, dtPolygon& polygon, dtPolyHandle ref, uint8_t edge, uint8_t side, uint8_t boundsMin, uint8_t boundsMax);
    void LinkInternalEdges(dtTile* tile);
    void AnchorOffMeshStarts(dtTile* tile);
    void LinkBorderEdges(dtTile* tile, dtTile* target, int side);
    void LinkForeignOffMeshEnds(dtTile* tile, dtTile* target, int side);
    void BuildSearchPolygons(dtTile* tile) const;
    int FindBorderPartners(const float* va, const float* vb, const dtTile* tile, int side, dtPolyHandle* handles, float* ranges, int max) const;
    int TileIndex(const dtTile* tile) const
    {
        const int slot = int(tile - m_Tiles);
        return m_SlotIndices != nullptr ? int(m_SlotIndices[slot]) : slot;
    }
    // The slot of a handle's tile index, or null when none was made for it.
    dtTile* SlotOfIndex(uint32_t tileIndex) const;
    dtTile* SlotOfNamedIndex(uint32_t tileIndex) const;
    int NeighbourCell(int x, int y, int side, int& nx, int& ny) const;

    dtTiledMeshParams m_Params;
    int32_t m_TileCapacity;
    int32_t m_LookupSize;
    int32_t m_LookupMask;
    int32_t m_TileCount;
    dtTile** m_PositionLookup;
    dtTile* m_NextFree;
    dtTile* m_Tiles;
    // The handle index of each slot, ascending; null when slot i has index i.
    uint32_t* m_SlotIndices;
    uint32_t m_SaltBits;
    uint32_t m_TileBits;
    uint32_t m_PolyBits;
    // The field masks and the salt's shift (a salt that would start at bit 32 or beyond decodes
    // as 0: shift 0, mask 0).
    uint32_t m_SaltShift;
    uint32_t m_SaltMask;
    uint32_t m_TileMask;
    uint32_t m_PolyMask;
    uint32_t m_ChangeCounter;
    int32_t m_MinCellX, m_MinCellY, m_MaxCellX, m_MaxCellY;
};

// Handle decoding runs for every polygon a search visits, so it stays inline.
inline void dtTiledMesh::DecodePolyHandle(dtPolyHandle handle, uint32_t& salt, uint32_t& tileIndex, uint32_t& polyIndex) const
{
    salt = (handle >> m_SaltShift) & m_SaltMask;
    tileIndex = (handle >> m_PolyBits) & m_TileMask;
    polyIndex = handle & m_PolyMask;
}

inline dtTile* dtTiledMesh::SlotOfIndex(uint32_t tileIndex) const
{
    if (m_Tiles == nullptr)
        return nullptr;
    if (m_SlotIndices == nullptr)
        return tileIndex < uint32_t(m_TileCapacity) ? &m_Tiles[tileIndex] : nullptr;
    return SlotOfNamedIndex(tileIndex);
}

inline dtResult dtTiledMesh::ResolvePolyHandle(dtPolyHandle handle, const dtTile** tile, const dtPolygon** polygon) const
{
    if (handle == 0)
        return NAV_FAILURE;
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyHandle(handle, salt, tileIndex, polyIndex);
    const dtTile* found = SlotOfIndex(tileIndex);
    if (found == nullptr)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    const dtTile& slot = *found;
    if (slot.salt != salt || slot.header == nullptr || polyIndex >= uint32_t(slot.header->polygonCount))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    if (tile != nullptr)
        *tile = &slot;
    if (polygon != nullptr)
        *polygon = &slot.polygons[polyIndex];
    return NAV_SUCCESS;
}

inline void dtTiledMesh::ResolvePolyHandleUnchecked(dtPolyHandle handle, const dtTile** tile, const dtPolygon** polygon) const
{
    uint32_t salt, tileIndex, polyIndex;
    DecodePolyHandle(handle, salt, tileIndex, polyIndex);
    const dtTile* slot = m_SlotIndices == nullptr ? &m_Tiles[tileIndex] : SlotOfNamedIndex(tileIndex);
    *tile = slot;
    *polygon = &slot->polygons[polyIndex];
}

inline bool dtTiledMesh::IsValidPolyHandle(dtPolyHandle handle) const
{
    return ResolvePolyHandle(handle, nullptr, nullptr) == NAV_SUCCESS;
}
