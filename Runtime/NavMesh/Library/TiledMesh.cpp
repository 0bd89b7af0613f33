/*
 * Keeps the tiles of a navigation mesh in a table of slots and packs salt, tile index and polygon
 * index into 32-bit handles. Init sizes the handle fields and makes the slots, and must succeed
 * before AddTile can work; InitFromBlob checks a whole blob, calls Init and then AddTile for its
 * records. AddTile validates the data, takes a slot, points the tile's arrays into the data and
 * links it with its neighbours. A slot's next pointer serves the free list while it is empty and a
 * position bucket once it is used.
 */
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include <algorithm>
#include <cstring>

namespace
{
// Unsigned arithmetic lets negative coordinates wrap in a defined way. Different cells can share a
// bucket, so lookups compare the coordinates again.
uint32_t CellHash(int x, int y)
{
    return uint32_t(x) * 0x8DA6B343u + uint32_t(y) * 0xD8163841u;
}

// Returns the array at the cursor and steps past it, without copying. A count of 0 still gives a
// non-null pointer, to where the next array starts.
template<class T>
T* ArrayAt(uint8_t*& cursor, int32_t count, size_t elementSize)
{
    T* at = reinterpret_cast<T*>(cursor);
    cursor += size_t(count) * elementSize;
    return at;
}
}

dtTiledMesh::dtTiledMesh()
{
    std::memset(&m_Params, 0, sizeof(m_Params));
    m_TileCapacity = 0;
    m_LookupSize = 0;
    m_LookupMask = 0;
    m_TileCount = 0;
    m_PositionLookup = nullptr;
    m_NextFree = nullptr;
    m_Tiles = nullptr;
    m_SlotIndices = nullptr;
    m_SaltBits = m_TileBits = m_PolyBits = 0;
    SetHandleMasks();
    m_ChangeCounter = 1;
    ForgetUsedCells();
}

dtTiledMesh::~dtTiledMesh()
{
    Release();
}

void dtTiledMesh::Release()
{
    // m_TileCapacity can be set while m_Tiles is still null, as when Init refuses a slot list, so
    // the pointer is tested as well.
    for (int i = 0; m_Tiles != nullptr && i < m_TileCapacity; ++i)
    {
        if ((m_Tiles[i].flags & NAV_TILE_OWNS_DATA) && m_Tiles[i].data != nullptr)
            dtFree(m_Tiles[i].data);
        dtFree(m_Tiles[i].searchBlock);
    }
    dtFree(m_PositionLookup);
    dtFree(m_Tiles);
    dtFree(m_SlotIndices);
    // Clearing the pointers lets Release run again, as it does from the destructor after a failed
    // Init.
    m_PositionLookup = nullptr;
    m_Tiles = nullptr;
    m_SlotIndices = nullptr;
    m_NextFree = nullptr;
    m_TileCapacity = 0;
    m_TileCount = 0;
    ForgetUsedCells();
}

// Shifting a 32-bit value by 32 or more is undefined, hence the special cases. With 7 tile bits,
// 10 polygon bits and 15 salt bits, the salt shift is 17 and the masks are 0x7FFF, 0x7F and 0x3FF.
void dtTiledMesh::SetHandleMasks()
{
    const uint32_t shift = m_PolyBits + m_TileBits;
    m_SaltShift = shift >= 32 ? 0 : shift;
    m_SaltMask = shift >= 32 ? 0 : (m_SaltBits >= 32 ? 0xFFFFFFFFu : ((1u << m_SaltBits) - 1));
    m_TileMask = m_TileBits >= 32 ? 0xFFFFFFFFu : (1u << m_TileBits) - 1;
    m_PolyMask = m_PolyBits >= 32 ? 0xFFFFFFFFu : (1u << m_PolyBits) - 1;
}

// The range is left inverted, minimum above maximum, so it holds no cell and the first tile added
// sets all four limits.
void dtTiledMesh::ForgetUsedCells()
{
    m_MinCellX = m_MinCellY = INT32_MAX;
    m_MaxCellX = m_MaxCellY = INT32_MIN;
}

dtResult dtTiledMesh::Init(const dtTiledMeshParams& params, int32_t slotCount, const uint32_t* slotIndices)
{
    Release();
    if (params.tileCapacity < 1 || params.tilePolygonCapacity < 1)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    m_Params = params;
    // Widths that leave too narrow a salt are refused before the slot table is made: such a
    // mesh could never hand out a handle.
    m_TileBits = dtLog2(dtNextPowerOfTwo(unsigned(params.tileCapacity)));
    m_PolyBits = dtLog2(dtNextPowerOfTwo(unsigned(params.tilePolygonCapacity)));
    // For 100 tiles of 1000 polygons, the capacities round up to 128 and 1024, taking 7 + 10 = 17
    // bits and leaving 15 for the salt.
    const uint32_t indexBits = m_TileBits + m_PolyBits;
    m_SaltBits = indexBits >= 32 ? 0 : dtMin(31u, 32u - indexBits);
    SetHandleMasks();
    if (m_SaltBits < 10)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    // Fewer slots than tileCapacity may be made, but the handle fields keep the widths of the full
    // capacity, so handles look the same either way.
    m_TileCapacity = slotCount >= 1 && slotCount < params.tileCapacity ? slotCount : params.tileCapacity;
    // A power of two lets the mask pick a bucket: 100 slots give 25, rounded up to 32, and fewer
    // than 8 slots share one bucket.
    m_LookupSize = int32_t(dtNextPowerOfTwo(unsigned(dtMax(1, m_TileCapacity / 4))));
    m_LookupMask = m_LookupSize - 1;
    if (slotIndices != nullptr)
    {
        // The indexes must rise strictly, because SlotOfNamedIndex searches them by halves and a
        // repeated index would name two slots.
        for (int32_t i = 0; i < m_TileCapacity; ++i)
            if (slotIndices[i] >= uint32_t(params.tileCapacity) || (i > 0 && slotIndices[i] <= slotIndices[i - 1]))
            {
                Release();
                return NAV_FAILURE | NAV_INVALID_PARAM;
            }
        m_SlotIndices = dtAllocateArray<uint32_t>(size_t(m_TileCapacity));
        if (m_SlotIndices == nullptr)
        {
            Release();
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        }
        // A copy is kept, so the caller may free its list after the call, as InitFromBlob does.
        std::memcpy(m_SlotIndices, slotIndices, sizeof(uint32_t) * size_t(m_TileCapacity));
    }
    m_Tiles = dtAllocateArray<dtTile>(size_t(m_TileCapacity));
    m_PositionLookup = dtAllocateArray<dtTile*>(size_t(m_LookupSize));
    if (m_Tiles == nullptr || m_PositionLookup == nullptr)
    {
        Release();
        return NAV_FAILURE | NAV_OUT_OF_MEMORY;
    }
    std::memset(m_Tiles, 0, sizeof(dtTile) * size_t(m_TileCapacity));
    std::memset(m_PositionLookup, 0, sizeof(dtTile*) * size_t(m_LookupSize));
    m_NextFree = nullptr;
    // Built from the back so that slot 0 heads the free list and slots are handed out in ascending
    // order.
    for (int i = m_TileCapacity - 1; i >= 0; --i)
    {
        // A salt of 1 keeps the handle of slot 0, polygon 0 from being 0, which means no handle.
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_NextFree;
        m_NextFree = &m_Tiles[i];
    }
    return NAV_SUCCESS;
}

dtResult dtTiledMesh::InitFromBlob(const uint8_t* blob, size_t blobSize)
{
    if (blob == nullptr || blobSize < sizeof(dtMeshBlobHeader))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    dtMeshBlobHeader header;
    std::memcpy(&header, blob, sizeof(header));
    if (header.magic != NAV_BLOB_MAGIC)
        return NAV_FAILURE | NAV_WRONG_MAGIC;
    if (header.version != NAV_BLOB_VERSION)
        return NAV_FAILURE | NAV_WRONG_VERSION;
    // A blob with no tiles succeeds without calling Init, so a fresh mesh stays without slots and
    // AddTile refuses on it.
    if (header.tileCount <= 0)
    {
        m_TileCount = 0;
        return header.tileCount == 0 ? NAV_SUCCESS : (NAV_FAILURE | NAV_INVALID_PARAM);
    }
    // Every record is checked against the bytes before anything is made: a count or a
    // capacity from the header alone never reserves memory. Only as many slots as there are
    // records are made (nothing adds tiles to a mesh loaded from a blob): the first ones when
    // the records name no slot far past their count, else the slots they name and the lowest
    // free ones for the records that name none.
    if (uint64_t(header.tileCount) > (blobSize - sizeof(dtMeshBlobHeader)) / sizeof(dtMeshBlobTileHeader))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    if (header.params.tileCapacity < 1 || header.params.tilePolygonCapacity < 1)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    // The widths are worked out here as Init does it, because the slots named by the handles must
    // be known before Init is called.
    const uint32_t tileBits = dtLog2(dtNextPowerOfTwo(unsigned(header.params.tileCapacity)));
    const uint32_t polyBits = dtLog2(dtNextPowerOfTwo(unsigned(header.params.tilePolygonCapacity)));
    if (tileBits + polyBits >= 32)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    const uint32_t tileMask = (1u << tileBits) - 1;
    // With 10 polygon bits and 7 tile bits, the handle (1 << 17) | (5 << 10) names slot 5.
    auto recordSlot = [&](const dtMeshBlobTileHeader& record) { return (record.tileHandle >> polyBits) & tileMask; };
    int64_t slots = header.tileCount;
    for (size_t t = 0, at = sizeof(dtMeshBlobHeader); t < size_t(header.tileCount); ++t)
    {
        if (blobSize - at < sizeof(dtMeshBlobTileHeader))
            return NAV_FAILURE | NAV_INVALID_PARAM;
        dtMeshBlobTileHeader record;
        std::memcpy(&record, blob + at, sizeof(record));
        at += sizeof(record);
        // The size is compared with the bytes left instead of being added to the position first,
        // so it cannot wrap.
        if (record.dataSize < 0 || size_t(record.dataSize) > blobSize - at)
            return NAV_FAILURE | NAV_INVALID_PARAM;
        at += size_t(record.dataSize);
        // Slots must reach the highest one named: a record for slot 4 needs at least 5.
        if (record.tileHandle != 0)
            slots = dtMax<int64_t>(slots, int64_t(recordSlot(record)) + 1);
    }
    slots = dtMin<int64_t>(slots, header.params.tileCapacity);
    dtResult status;
    // Three records naming slot 4 at most need 5 slots, within the limit of 6, so the first 5 are
    // made. If one names slot 900, 901 is too many and the list below is used.
    if (slots <= 2 * int64_t(header.tileCount))
        status = Init(header.params, int32_t(slots));
    else
    {
        // The named slots, ascending and once each, then the lowest free ones up to the count.
        uint32_t* indices = dtAllocateArray<uint32_t>(size_t(header.tileCount));
        if (indices == nullptr)
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        size_t named = 0;
        // This pass needs no size checks, since the one above has already walked the same records.
        for (size_t t = 0, at = sizeof(dtMeshBlobHeader); t < size_t(header.tileCount); ++t)
        {
            dtMeshBlobTileHeader record;
            std::memcpy(&record, blob + at, sizeof(record));
            at += sizeof(record) + size_t(record.dataSize);
            if (record.tileHandle != 0)
                indices[named++] = recordSlot(record);
        }
        std::sort(indices, indices + named);
        // Records naming the same slot share one entry; if both carry data, the second AddTile
        // finds the slot taken and the load fails.
        named = size_t(std::unique(indices, indices + named) - indices);
        size_t count = named;
        // n moves along the sorted names to skip slots already listed. For three records of which
        // one names slot 900, the candidates 0 and 1 are added.
        for (uint32_t candidate = 0, n = 0; count < size_t(header.tileCount) && candidate < uint32_t(header.params.tileCapacity); ++candidate)
        {
            while (n < named && indices[n] < candidate)
                ++n;
            if (n < named && indices[n] == candidate)
                continue;
            indices[count++] = candidate;
        }
        // Both parts are ascending, so a merge gives the order Init demands: 900 followed by 0, 1
        // becomes 0, 1, 900. The count is below tileCapacity here, so Init reads exactly these
        // entries.
        std::inplace_merge(indices, indices + named, indices + count);
        status = Init(header.params, int32_t(count), indices);
        dtFree(indices);
    }
    if (NavFailed(status))
        return status;

    size_t offset = sizeof(dtMeshBlobHeader);
    for (int32_t t = 0; t < header.tileCount; ++t)
    {
        // Records follow each other unpadded, so their headers may sit at any byte.
        if (blobSize - offset < sizeof(dtMeshBlobTileHeader))
            return NAV_FAILURE | NAV_INVALID_PARAM;
        dtMeshBlobTileHeader record;
        std::memcpy(&record, blob + offset, sizeof(record));
        offset += sizeof(record);
        if (record.dataSize < 0 || size_t(record.dataSize) > blobSize - offset)
            return NAV_FAILURE | NAV_INVALID_PARAM;
        const uint8_t* source = blob + offset;
        offset += size_t(record.dataSize);
        // A record with no handle or no data adds no tile, though it was counted when the slots
        // were made.
        if (record.tileHandle == 0 || record.dataSize == 0)
            continue;
        // Each tile gets a block of its own, because AddTile keeps pointers into the data and
        // writes the link list there, while the blob is read-only.
        uint8_t* copy = static_cast<uint8_t*>(dtAllocate(size_t(record.dataSize)));
        if (copy == nullptr)
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        std::memcpy(copy, source, size_t(record.dataSize));
        const dtResult added = AddTile(copy, record.dataSize, NAV_TILE_OWNS_DATA, record.tileHandle, nullptr);
        // AddTile takes over the data only when it succeeds, so the copy is freed here. Tiles
        // added earlier stay in the mesh.
        if (NavFailed(added))
        {
            dtFree(copy);
            return added;
        }
    }
    return NAV_SUCCESS;
}

// The indexes are not masked, so they must fit their fields. With 10 polygon and 7 tile bits, salt
// 1, tile 5 and polygon 3 give 131072 + 5120 + 3 = 136195.
dtPolyHandle dtTiledMesh::EncodePolyHandle(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const
{
    return (salt << (m_PolyBits + m_TileBits)) | (tileIndex << m_PolyBits) | polyIndex;
}

// All failing returns come before the tile enters its bucket, so a refused tile leaves the free
// list and the lookup as they were. With NAV_TILE_OWNS_DATA set, Release frees the data of an
// added tile; otherwise the caller must keep it alive while the mesh uses it.
dtResult dtTiledMesh::AddTile(uint8_t* data, int32_t dataSize, int32_t flags, dtTileHandle wantedHandle, dtTileHandle* outHandle)
{
    if (data == nullptr || dataSize < int32_t(sizeof(dtTileHeader)) || m_Tiles == nullptr || m_SaltBits < 10)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    dtTileHeader* header = reinterpret_cast<dtTileHeader*>(data);
    if (header->magic != NAV_TILE_MAGIC)
        return NAV_FAILURE | NAV_WRONG_MAGIC;
    if (header->version != NAV_TILE_VERSION)
        return NAV_FAILURE | NAV_WRONG_VERSION;
    // The highest polygon index has to fit its handle field: with 10 bits a tile may hold up to
    // 1024 polygons.
    if (!ValidateTileData(data, dataSize) || uint32_t(header->polygonCount) > (1u << m_PolyBits))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    // A cell can hold several tiles, but only one for each layer.
    if (GetTileAt(header->x, header->y, header->layer) != nullptr)
        return NAV_FAILURE;

    dtTile* tile = nullptr;
    if (wantedHandle == 0)
    {
        if (m_NextFree == nullptr)
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        tile = m_NextFree;
        m_NextFree = tile->next;
        tile->next = nullptr;
    }
    else
    {
        uint32_t salt, tileIndex, polyIndex;
        // A wanted handle puts the tile back into the slot and salt it names, so polygon handles
        // made with them stay valid.
        DecodePolyHandle(wantedHandle, salt, tileIndex, polyIndex);
        dtTile* target = SlotOfIndex(tileIndex);
        if (target == nullptr)
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        dtTile* previous = nullptr;
        dtTile* walk = m_NextFree;
        // The free list is singly linked, so the walk also finds the slot before the target,
        // needed to unhook it. A slot in use is not on the list and the request fails.
        while (walk != nullptr && walk != target)
        {
            previous = walk;
            walk = walk->next;
        }
        if (walk == nullptr)
            return NAV_FAILURE | NAV_OUT_OF_MEMORY;
        if (previous == nullptr)
            m_NextFree = target->next;
        else
            previous->next = target->next;
        target->salt = salt;
        target->next = nullptr;
        tile = target;
    }

    const uint32_t bucket = CellHash(header->x, header->y) & uint32_t(m_LookupMask);
    // Until tile->header is set below, lookups pass over a slot that has never been filled,
    // because its header is null.
    tile->next = m_PositionLookup[bucket];
    m_PositionLookup[bucket] = tile;

    uint8_t* cursor = data + sizeof(dtTileHeader);
    tile->vertices = ArrayAt<float>(cursor, header->vertexCount, 12);
    tile->polygons = ArrayAt<dtPolygon>(cursor, header->polygonCount, sizeof(dtPolygon));
    tile->links = ArrayAt<dtPolyLink>(cursor, header->linkCapacity, sizeof(dtPolyLink));
    tile->detailSubMeshes = ArrayAt<dtDetailSubMesh>(cursor, header->detailSubMeshCount, sizeof(dtDetailSubMesh));
    tile->detailVertices = ArrayAt<float>(cursor, header->detailVertexCount, 12);
    tile->detailTriangles = ArrayAt<uint16_t>(cursor, header->detailTriangleCount, 8);
    tile->boundsNodes = ArrayAt<dtBoundsNode>(cursor, header->boundsNodeCount, sizeof(dtBoundsNode));
    // ArrayAt returns a pointer even for no nodes, so null is set to show that the tile has no
    // bounds tree.
    if (header->boundsNodeCount == 0)
        tile->boundsNodes = nullptr;
    tile->offMeshRecords = ArrayAt<dtOffMeshRecord>(cursor, header->offMeshCount, sizeof(dtOffMeshRecord));

    // The link records are chained into a free list, whatever the data held there: a capacity of 3
    // gives 0, 1, 2, then NAV_NULL_LINK.
    tile->linksFreeList = header->linkCapacity > 0 ? 0 : NAV_NULL_LINK;
    for (int32_t i = 0; i < header->linkCapacity; ++i)
        tile->links[i].next = i + 1 < header->linkCapacity ? uint32_t(i + 1) : NAV_NULL_LINK;

    tile->header = header;
    tile->data = data;
    tile->dataSize = dataSize;
    tile->flags = flags;

    LinkInternalEdges(tile);
    AnchorOffMeshStarts(tile);

    enum { kMaxNeighbours = 32 };
    const dtTile* neighbours[kMaxNeighbours];
    int count = TilesInCell(header->x, header->y, neighbours, kMaxNeighbours);
    for (int i = 0; i < count; ++i)
    {
        dtTile* other = const_cast<dtTile*>(neighbours[i]);
        // The tile is already in its bucket with its header set, so the search of its own cell
        // returns it too.
        if (other == tile)
            continue;
        // Linking runs in both directions, and -1 stands for tiles of the same cell, which have no
        // side between them.
        LinkBorderEdges(tile, other, -1);
        LinkBorderEdges(other, tile, -1);
        LinkForeignOffMeshEnds(tile, other, -1);
        LinkForeignOffMeshEnds(other, tile, -1);
        BuildSearchPolygons(other);
    }
    for (int side = 0; side < 8; ++side)
    {
        count = TilesBeside(header->x, header->y, side, neighbours, kMaxNeighbours);
        for (int i = 0; i < count; ++i)
        {
            dtTile* other = const_cast<dtTile*>(neighbours[i]);
            LinkBorderEdges(tile, other, side);
            // The neighbour sees this tile from the other side: a cell at side 0 (x + 1) has it at
            // side 4 (x - 1).
            LinkBorderEdges(other, tile, OppositeSide(side));
            LinkForeignOffMeshEnds(tile, other, side);
            LinkForeignOffMeshEnds(other, tile, OppositeSide(side));
            BuildSearchPolygons(other);
        }
    }
    // Comes last for the new tile, after the links to all neighbours have been made.
    BuildSearchPolygons(tile);

    m_MinCellX = dtMin(m_MinCellX, header->x);
    m_MinCellY = dtMin(m_MinCellY, header->y);
    m_MaxCellX = dtMax(m_MaxCellX, header->x);
    m_MaxCellY = dtMax(m_MaxCellY, header->y);
    // The handle of polygon 0 stands for the whole tile.
    if (outHandle != nullptr)
        *outHandle = EncodePolyHandle(tile->salt, uint32_t(TileIndex(tile)), 0);
    m_TileCount++;
    return NAV_SUCCESS;
}

const dtTile* dtTiledMesh::GetTileAt(int x, int y, int layer) const
{
    if (m_PositionLookup == nullptr)
        return nullptr;
    for (const dtTile* tile = m_PositionLookup[CellHash(x, y) & uint32_t(m_LookupMask)]; tile != nullptr; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    return nullptr;
}

// Tiles added last come first, and the search stops at max, so a full result may leave some out.
int dtTiledMesh::TilesInCell(int x, int y, const dtTile** out, int max) const
{
    int count = 0;
    if (m_PositionLookup == nullptr)
        return 0;
    for (const dtTile* tile = m_PositionLookup[CellHash(x, y) & uint32_t(m_LookupMask)]; tile != nullptr && count < max; tile = tile->next)
        if (tile->header != nullptr && tile->header->x == x && tile->header->y == y)
            out[count++] = tile;
    return count;
}

// Sides go round the cell in eighths starting at x + 1: side 2 is y + 1 and side 5 is the diagonal
// x - 1, y - 1. For any other side it returns 0 and leaves nx and ny unset.
int dtTiledMesh::NeighbourCell(int x, int y, int side, int& nx, int& ny) const
{
    static const int kDx[8] = { 1, 1, 0, -1, -1, -1, 0, 1 };
    static const int kDy[8] = { 0, 1, 1, 1, 0, -1, -1, -1 };
    if (side < 0 || side > 7)
        return 0;
    nx = int(int64_t(x) + kDx[side]);
    ny = int(int64_t(y) + kDy[side]);
    return 1;
}

int dtTiledMesh::TilesBeside(int x, int y, int side, const dtTile** out, int max) const
{
    int nx, ny;
    if (!NeighbourCell(x, y, side, nx, ny))
        return 0;
    return TilesInCell(nx, ny, out, max);
}

void dtTiledMesh::TileCoordinatesAt(const float* position, int& tx, int& ty) const
{
    // Rounding down matters left of the origin: with tiles of size 10, -0.5 belongs to cell -1,
    // where plain truncation would give 0. The cell's y comes from the position's z.
    const float fx = std::floor((position[0] - m_Params.origin[0]) / m_Params.tileSizeX);
    const float fy = std::floor((position[2] - m_Params.origin[2]) / m_Params.tileSizeZ);
    // Cells beyond the integer range hold no tile; the clamp keeps the conversion defined.
    const float limit = 1073741824.0f;
    // Only NaN differs from itself, so an undefined position falls into cell 0 and never reaches
    // the integer conversion.
    tx = fx == fx ? int(dtClamp(fx, -limit, limit)) : 0;
    ty = fy == fy ? int(dtClamp(fy, -limit, limit)) : 0;
}

// Maps the tile index of a handle to its place in m_Tiles when the slots are named by a list. With
// the list 0, 1, 900, index 900 gives the third slot and index 5 gives null. m_SlotIndices must be
// set.
dtTile* dtTiledMesh::SlotOfNamedIndex(uint32_t tileIndex) const
{
    const uint32_t* begin = m_SlotIndices;
    const uint32_t* end = begin + m_TileCapacity;
    const uint32_t* at = std::lower_bound(begin, end, tileIndex);
    return at != end && *at == tileIndex ? &m_Tiles[at - m_SlotIndices] : nullptr;
}

// The index is a position in m_Tiles, which differs from the tile index in handles when the slots
// are named. The slot returned may be empty, with a null header.
const dtTile* dtTiledMesh::GetTile(int index) const
{
    if (index < 0 || index >= m_TileCapacity || m_Tiles == nullptr)
        return nullptr;
    return &m_Tiles[index];
}

// Gives the same value that AddTile reports for the tile, and 0 for a null tile.
dtPolyHandle dtTiledMesh::FirstPolyHandleOfTile(const dtTile* tile) const
{
    if (tile == nullptr)
        return 0;
    return EncodePolyHandle(tile->salt, uint32_t(TileIndex(tile)), 0);
}

