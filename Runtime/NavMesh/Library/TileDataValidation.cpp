/*
 * Decides whether a block of bytes can be used in place as a tile. ValidateTileData checks the
 * header, adds up the array sizes to see that they fit, and only then forms pointers into the data
 * and hands them to the Valid functions, which check the indexes stored in the records. Magic and
 * version are not looked at here; AddTile tests them before it calls this.
 */
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cmath>
#include <cstring>

namespace
{
// Tile cells stay far from the integer limits so that neighbour cells never overflow.
const int32_t kCellLimit = 1 << 28;

bool Finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Running byte offset of the arrays that follow the header. It is kept in 64 bits so that huge
// counts add up without wrapping; a negative count clears fits for good. For example, 100 vertices
// of 12 bytes move the offset by 1200.
struct ArrayLayout
{
    uint64_t offset = sizeof(dtTileHeader);
    bool fits = true;

    void Take(int32_t count, uint64_t elementSize)
    {
        if (count < 0)
            fits = false;
        else
            offset += uint64_t(count) * elementSize;
    }
};

bool ValidPolygons(const dtTileHeader& header, const dtPolygon* polygons)
{
    for (int32_t p = 0; p < header.polygonCount; ++p)
    {
        const dtPolygon& polygon = polygons[p];
        const uint8_t type = polygon.GetType();
        if (type == NAV_POLYTYPE_OFFMESH_LINK)
        {
            if (polygon.vertexCount != 2)
                return false;
        }
        else if (type != NAV_POLYTYPE_GROUND || polygon.vertexCount < 3 || polygon.vertexCount > NAV_MAX_POLY_VERTICES)
            return false;
        for (int v = 0; v < polygon.vertexCount; ++v)
            if (polygon.vertexIndexes[v] >= header.vertexCount)
                return false;
        if (type != NAV_POLYTYPE_GROUND)
            continue;
        for (int e = 0; e < polygon.vertexCount; ++e)
        {
            const uint16_t neighbour = polygon.edgeNeighbours[e];
            // A border edge keeps a side from 0 to 7 in its low 15 bits, so NAV_EXT_LINK | 3
            // passes and NAV_EXT_LINK | 8 fails. Other edges hold 0 for no neighbour or the
            // polygon index plus one, which is why a value equal to polygonCount is accepted.
            if (neighbour & NAV_EXT_LINK)
            {
                if ((neighbour & 0x7FFF) > 7)
                    return false;
            }
            else if (neighbour != 0 && neighbour > header.polygonCount)
                return false;
        }
    }
    return true;
}

bool ValidDetail(const dtTileHeader& header, const dtPolygon* polygons, const dtDetailSubMesh* subMeshes, const uint16_t* triangles)
{
    // Sub-mesh i belongs to polygon i, so only pairs where both exist are checked.
    const int32_t count = header.detailSubMeshCount < header.polygonCount ? header.detailSubMeshCount : header.polygonCount;
    for (int32_t i = 0; i < count; ++i)
    {
        const dtDetailSubMesh& sub = subMeshes[i];
        // The sums are made in 64 bits, as a large first index plus a count could wrap in 32 and
        // pass.
        if (uint64_t(sub.firstDetailVertex) + sub.vertexCount > uint64_t(header.detailVertexCount))
            return false;
        if (uint64_t(sub.firstDetailTriangle) + sub.triangleCount > uint64_t(header.detailTriangleCount))
            return false;
        const int ownVertices = polygons[i].vertexCount;
        for (int t = 0; t < sub.triangleCount; ++t)
        {
            const uint16_t* corners = &triangles[(sub.firstDetailTriangle + t) * NAV_DETAIL_TRIANGLE_WORDS];
            // Corners below the polygon's vertex count name its own vertices, the rest count on
            // from firstDetailVertex. With 4 own vertices, corner 6 is detail vertex
            // firstDetailVertex + 2.
            for (int k = 0; k < 3; ++k)
                if (corners[k] >= ownVertices && uint64_t(sub.firstDetailVertex) + (corners[k] - ownVertices) >= uint64_t(header.detailVertexCount))
                    return false;
        }
    }
    return true;
}

bool ValidBoundsTree(const dtTileHeader& header, const dtBoundsNode* nodes)
{
    for (int32_t n = 0; n < header.boundsNodeCount; ++n)
    {
        // A value of 0 or more is a leaf's polygon index; a negative one is the number of nodes to
        // skip. Node 2 with -3 leads to node 5, which may equal the node count, meaning the end of
        // the tree.
        const int32_t i = nodes[n].i;
        if (i >= 0)
        {
            if (i >= header.polygonCount)
                return false;
        }
        else if (i == INT32_MIN || int64_t(n) - int64_t(i) > int64_t(header.boundsNodeCount))
            return false;
    }
    return true;
}

bool ValidOffMeshRecords(const dtTileHeader& header, const dtPolygon* polygons, const dtOffMeshRecord* records)
{
    // Without off-mesh records firstOffMeshPolygon has no meaning, so its value is not checked.
    if (header.offMeshCount == 0)
        return true;
    if (header.firstOffMeshPolygon < 0 || int64_t(header.firstOffMeshPolygon) + header.offMeshCount > header.polygonCount)
        return false;
    for (int32_t k = 0; k < header.offMeshCount; ++k)
    {
        const dtOffMeshRecord& record = records[k];
        if (record.poly >= header.polygonCount || !polygons[record.poly].IsOffMeshLink())
            return false;
        if (record.side != NAV_SIDE_NONE && record.side > 7)
            return false;
        if (!Finite3(record.start) || !Finite3(record.end) || !std::isfinite(record.radius))
            return false;
    }
    return true;
}
}

bool ValidateTileData(const uint8_t* data, int32_t dataSize)
{
    if (data == nullptr || dataSize < int32_t(sizeof(dtTileHeader)))
        return false;
    dtTileHeader header;
    // The header is copied out because the alignment of data is only checked further down.
    std::memcpy(&header, data, sizeof(header));
    if (header.x <= -kCellLimit || header.x >= kCellLimit || header.y <= -kCellLimit || header.y >= kCellLimit)
        return false;
    if (!Finite3(header.boundsMin) || !Finite3(header.boundsMax) || !std::isfinite(header.boundsQuantization) || !std::isfinite(header.agentClimb))
        return false;

    // The order and element sizes must match the ArrayAt calls in AddTile, or the arrays checked
    // here are not the ones used there.
    ArrayLayout layout;
    layout.Take(header.vertexCount, 12);
    const uint64_t polygonsAt = layout.offset;
    layout.Take(header.polygonCount, sizeof(dtPolygon));
    layout.Take(header.linkCapacity, sizeof(dtPolyLink));
    const uint64_t subMeshesAt = layout.offset;
    layout.Take(header.detailSubMeshCount, sizeof(dtDetailSubMesh));
    layout.Take(header.detailVertexCount, 12);
    const uint64_t trianglesAt = layout.offset;
    layout.Take(header.detailTriangleCount, 8);
    const uint64_t nodesAt = layout.offset;
    layout.Take(header.boundsNodeCount, sizeof(dtBoundsNode));
    const uint64_t recordsAt = layout.offset;
    layout.Take(header.offMeshCount, sizeof(dtOffMeshRecord));
    // No array may be touched before this test, since the counts come from the data itself.
    if (!layout.fits || layout.offset > uint64_t(dataSize))
        return false;
    // Handles hold polygon indexes in at most 16 bits and links are counted in 32.
    if (header.polygonCount > 0xFFFF || header.vertexCount > 0xFFFF || header.linkCapacity >= int32_t(NAV_NULL_LINK >> 1))
        return false;

    // Records are read in place, so the data must be 4-aligned.
    if ((reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return false;
    const dtPolygon* polygons = reinterpret_cast<const dtPolygon*>(data + polygonsAt);
    const dtDetailSubMesh* subMeshes = reinterpret_cast<const dtDetailSubMesh*>(data + subMeshesAt);
    const uint16_t* triangles = reinterpret_cast<const uint16_t*>(data + trianglesAt);
    const dtBoundsNode* nodes = reinterpret_cast<const dtBoundsNode*>(data + nodesAt);
    const dtOffMeshRecord* records = reinterpret_cast<const dtOffMeshRecord*>(data + recordsAt);
    return ValidPolygons(header, polygons) && ValidDetail(header, polygons, subMeshes, triangles)
        && ValidBoundsTree(header, nodes) && ValidOffMeshRecords(header, polygons, records);
}
