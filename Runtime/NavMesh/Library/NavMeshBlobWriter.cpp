/*
 * Collects hand-made polygons and off-mesh links, serializes them into the byte layout of a
 * navigation tile, and packs finished tiles into one blob. NavMeshTileWriter merely stores its
 * input while it is being filled; Write checks the polygons, works out the box, edge neighbours,
 * detail triangles and optional bounds tree, and then emits the result. Write is const and starts
 * from the stored arrays, so geometry can be added and the tile written again. NavMeshBlobWriter
 * prefixes each tile's bytes with its handle and size and puts the blob header in front when
 * written.
 */
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include <algorithm>
#include <cstring>

namespace
{
template<class T>
void AppendBytes(dynamic_array<uint8_t>& out, const T* values, size_t count)
{
    // The old size is taken before the resize and data() is read after it, since growing may move
    // the buffer. T must be trivially copyable; count 0 skips the copy because values may then be
    // null.
    const size_t at = out.size();
    out.resize_uninitialized(at + sizeof(T) * count);
    if (count > 0)
        std::memcpy(out.data() + at, values, sizeof(T) * count);
}

// Tells which of the eight neighbouring cells a point lies towards, by x and z only. A point
// beyond the box in +x but within it in z has dx = 1, dz = 0 and gives side 0; a point inside or
// on the box gives NAV_SIDE_NONE.
int SideOfPoint(const float* p, const float* boundsMin, const float* boundsMax)
{
    const int dx = p[0] < boundsMin[0] ? -1 : (p[0] > boundsMax[0] ? 1 : 0);
    const int dz = p[2] < boundsMin[2] ? -1 : (p[2] > boundsMax[2] ? 1 : 0);
    static const int kSides[3][3] = {
        // dz = -1, 0, 1
        { 5, 4, 3 }, // dx = -1
        { 6, NAV_SIDE_NONE, 2 }, // dx = 0
        { 7, 0, 1 }, // dx = 1
    };
    return kSides[dx + 1][dz + 1];
}

struct LeafBox
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int polygon;
};

// Writes the subtree depth first, each parent just before its children, so no child indexes are
// stored. items must hold at least one box and is reordered in place. Three leaves make five
// nodes: the root with -5, the single leaf of the first half, then an inner node with -3 and its
// two leaves.
void BuildSubtree(LeafBox* items, int count, dynamic_array<dtBoundsNode>& nodes)
{
    const size_t at = nodes.size();
    dtBoundsNode node;
    for (int axis = 0; axis < 3; ++axis)
    {
        node.boundsMin[axis] = items[0].bmin[axis];
        node.boundsMax[axis] = items[0].bmax[axis];
        for (int i = 1; i < count; ++i)
        {
            node.boundsMin[axis] = std::min(node.boundsMin[axis], items[i].bmin[axis]);
            node.boundsMax[axis] = std::max(node.boundsMax[axis], items[i].bmax[axis]);
        }
    }
    node.i = count == 1 ? items[0].polygon : 0;
    nodes.push_back(node);
    if (count == 1)
        return;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (node.boundsMax[a] - node.boundsMin[a] > node.boundsMax[axis] - node.boundsMin[axis])
            axis = a;
    std::sort(items, items + count, [axis](const LeafBox& l, const LeafBox& r) { return l.bmin[axis] < r.bmin[axis]; });
    const int half = count / 2;
    BuildSubtree(items, half, nodes);
    BuildSubtree(items + half, count - half, nodes);
    // Patched last because the subtree's size is known only once both halves are written, and by
    // index because push_back may have moved the array.
    nodes[at].i = -int32_t(nodes.size() - at);
}

// Minimums round down and maximums round up, so rounding never shrinks a box. The clamp must come
// before the cast, as converting an out-of-range float to uint16_t is undefined.
uint16_t QuantizeDown(float v, float q) { return uint16_t(dtClamp(std::floor(v * q), 0.0f, 65535.0f)); }
uint16_t QuantizeUp(float v, float q) { return uint16_t(dtClamp(std::ceil(v * q), 0.0f, 65535.0f)); }
}

NavMeshTileWriter::NavMeshTileWriter(int x, int y, int layer)
    : m_X(x), m_Y(y), m_Layer(layer), m_Vertices(kMemNavigation), m_Polygons(kMemNavigation),
    m_DetailVertices(kMemNavigation), m_DetailTriangles(kMemNavigation), m_OffMeshLinks(kMemNavigation)
{
}

void NavMeshTileWriter::SetBounds(const float* boundsMin, const float* boundsMax)
{
    m_HasBounds = true;
    dtCopy(m_BoundsMin, boundsMin);
    dtCopy(m_BoundsMax, boundsMax);
}

void NavMeshTileWriter::SetAgent(float height, float radius, float climb)
{
    m_AgentHeight = height;
    m_AgentRadius = radius;
    m_AgentClimb = climb;
}

int NavMeshTileWriter::AddVertex(float x, float y, float z)
{
    m_Vertices.push_back(x);
    m_Vertices.push_back(y);
    m_Vertices.push_back(z);
    return int(m_Vertices.size() / 3) - 1;
}

// Only the first NAV_MAX_POLY_VERTICES corners are kept. Indexes are checked in Write, not here,
// so a polygon may name vertices that are added later.
int NavMeshTileWriter::AddPolygon(std::initializer_list<int> vertices, uint32_t flags, uint8_t area)
{
    Polygon polygon = {};
    for (int v : vertices)
        if (polygon.vertexCount < NAV_MAX_POLY_VERTICES)
            polygon.vertices[polygon.vertexCount++] = v;
    polygon.flags = flags;
    polygon.area = area;
    polygon.detailTriangleStart = -1;
    m_Polygons.push_back(polygon);
    return int(m_Polygons.size()) - 1;
}

void NavMeshTileWriter::AddGridCells(int nx, int nz, float size, float ox, float oz, float y, const char* cells)
{
    const int first = int(m_Vertices.size() / 3);
    // One vertex per grid corner, holes included, so neighbouring cells share vertex indexes,
    // which is what EdgeNeighbour matches on. With nx = 2, corner (1, 1) is first + 1 * 3 + 1 =
    // first + 4.
    for (int k = 0; k <= nz; ++k)
        for (int i = 0; i <= nx; ++i)
            AddVertex(ox + i * size, y, oz + k * size);
    auto vertex = [first, nx](int i, int k) { return first + k * (nx + 1) + i; };
    for (int k = 0; k < nz; ++k)
        for (int i = 0; i < nx; ++i)
        {
            const char cell = cells[k * nx + i];
            // A hole takes no polygon index, so the cells after it get lower polygon numbers than
            // their position in the grid suggests.
            if (cell == '.')
                continue;
            const uint8_t area = cell >= '0' && cell <= '9' ? uint8_t(cell - '0') : 0;
            const uint32_t flags = cell == 'x' ? 2 : 1;
            AddPolygon({ vertex(i, k), vertex(i, k + 1), vertex(i + 1, k + 1), vertex(i + 1, k) }, flags, area);
        }
}

// Triangles are stored as four words, with a zero after every third corner, so the corners must
// come in threes for the next call's start to be right. Six corners become eight words, and the
// next detail then starts two triangles further on.
void NavMeshTileWriter::SetDetail(int polygon, std::initializer_list<float> extraVertices, std::initializer_list<uint16_t> triangleCorners)
{
    Polygon& target = m_Polygons[polygon];
    target.detailVertexStart = int(m_DetailVertices.size() / 3);
    target.detailVertexCount = int(extraVertices.size() / 3);
    for (float v : extraVertices)
        m_DetailVertices.push_back(v);
    target.detailTriangleStart = int(m_DetailTriangles.size() / NAV_DETAIL_TRIANGLE_WORDS);
    target.detailTriangleCount = int(triangleCorners.size() / 3);
    int k = 0;
    for (uint16_t corner : triangleCorners)
    {
        m_DetailTriangles.push_back(corner);
        if (++k % 3 == 0)
            m_DetailTriangles.push_back(0);
    }
}

int NavMeshTileWriter::AddOffMeshLink(const float* start, const float* end, float radius, bool bidirectional,
    uint32_t flags, uint8_t area, uint16_t linkType)
{
    OffMeshLink link;
    dtCopy(link.start, start);
    dtCopy(link.end, end);
    link.radius = radius;
    link.bidirectional = bidirectional;
    link.flags = flags;
    link.area = area;
    link.linkType = linkType;
    m_OffMeshLinks.push_back(link);
    // Links are numbered after all ground polygons, so this index holds only if no polygon is
    // added later: with four polygons the first link gets 4, and a fifth polygon would move it to
    // 5.
    return int(m_Polygons.size() + m_OffMeshLinks.size()) - 1;
}

void NavMeshTileWriter::Bounds(float* boundsMin, float* boundsMax) const
{
    if (m_HasBounds)
    {
        dtCopy(boundsMin, m_BoundsMin);
        dtCopy(boundsMax, m_BoundsMax);
        return;
    }
    dtSet(boundsMin, 0.0f, 0.0f, 0.0f);
    dtSet(boundsMax, 0.0f, 0.0f, 0.0f);
    for (size_t i = 0; i + 2 < m_Vertices.size(); i += 3)
        for (int axis = 0; axis < 3; ++axis)
        {
            boundsMin[axis] = i == 0 ? m_Vertices[i + axis] : dtMin(boundsMin[axis], m_Vertices[i + axis]);
            boundsMax[axis] = i == 0 ? m_Vertices[i + axis] : dtMax(boundsMax[axis], m_Vertices[i + axis]);
        }
}

// Neighbours are matched by vertex index, not position: polygons of the same winding run a shared
// edge in opposite directions, so a to b here is b to a there. The result is the neighbour's index
// plus one, NAV_EXT_LINK with a side for a border edge, or 0 for neither.
uint16_t NavMeshTileWriter::EdgeNeighbour(int p, int edge, const float* boundsMin, const float* boundsMax) const
{
    const Polygon& polygon = m_Polygons[p];
    const int a = polygon.vertices[edge];
    const int b = polygon.vertices[(edge + 1) % polygon.vertexCount];
    for (size_t q = 0; q < m_Polygons.size(); ++q)
    {
        if (int(q) == p)
            continue;
        const Polygon& other = m_Polygons[q];
        for (int e = 0; e < other.vertexCount; ++e)
            if (other.vertices[e] == b && other.vertices[(e + 1) % other.vertexCount] == a)
                return uint16_t(q + 1);
    }
    const float* va = &m_Vertices[a * 3];
    const float* vb = &m_Vertices[b * 3];
    // The comparison is exact, so border vertices must carry the very float values of the box.
    if (va[0] == boundsMax[0] && vb[0] == boundsMax[0])
        return NAV_EXT_LINK | 0;
    if (va[2] == boundsMax[2] && vb[2] == boundsMax[2])
        return NAV_EXT_LINK | 2;
    if (va[0] == boundsMin[0] && vb[0] == boundsMin[0])
        return NAV_EXT_LINK | 4;
    if (va[2] == boundsMin[2] && vb[2] == boundsMin[2])
        return NAV_EXT_LINK | 6;
    return 0;
}

int NavMeshTileWriter::WriteBoundsTree(dynamic_array<dtBoundsNode>& nodes, const float* boundsMin, float quantization) const
{
    dynamic_array<LeafBox> leaves(kMemNavigation);
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const Polygon& polygon = m_Polygons[p];
        LeafBox leaf;
        leaf.polygon = int(p);
        for (int axis = 0; axis < 3; ++axis)
        {
            float lo = m_Vertices[polygon.vertices[0] * 3 + axis];
            float hi = lo;
            for (int v = 1; v < polygon.vertexCount; ++v)
            {
                lo = dtMin(lo, m_Vertices[polygon.vertices[v] * 3 + axis]);
                hi = dtMax(hi, m_Vertices[polygon.vertices[v] * 3 + axis]);
            }
            leaf.bmin[axis] = QuantizeDown(lo - boundsMin[axis], quantization);
            leaf.bmax[axis] = QuantizeUp(hi - boundsMin[axis], quantization);
        }
        leaves.push_back(leaf);
    }
    // BuildSubtree reads items[0], so a tile without ground polygons must skip it and has no
    // nodes. Off-mesh links get no leaf.
    if (!leaves.empty())
        BuildSubtree(leaves.data(), int(leaves.size()), nodes);
    return int(nodes.size());
}

bool NavMeshTileWriter::Write(dynamic_array<uint8_t>& out) const
{
    const int vertexCount = int(m_Vertices.size() / 3);
    // Checked before out is touched, so a false result leaves the caller's buffer as it was. The
    // steps below index m_Vertices without further tests.
    for (const Polygon& polygon : m_Polygons)
    {
        if (polygon.vertexCount < 3)
            return false;
        for (int v = 0; v < polygon.vertexCount; ++v)
            if (polygon.vertices[v] < 0 || polygon.vertices[v] >= vertexCount)
                return false;
    }
    float boundsMin[3], boundsMax[3];
    Bounds(boundsMin, boundsMax);

    dtTileHeader header = {};
    header.magic = NAV_TILE_MAGIC;
    header.version = NAV_TILE_VERSION;
    header.x = m_X;
    header.y = m_Y;
    header.layer = m_Layer;
    const int groundCount = int(m_Polygons.size());
    const int linkCount = int(m_OffMeshLinks.size());
    header.polygonCount = groundCount + linkCount;
    // Each link adds its two end points after the ordinary vertices: 9 vertices and 2 links make
    // 13, and the second link uses 11 and 12.
    header.vertexCount = vertexCount + linkCount * 2;
    header.detailSubMeshCount = groundCount;
    header.offMeshCount = linkCount;
    header.firstOffMeshPolygon = groundCount;
    header.flags = m_HeightMesh ? NAV_TILE_HEIGHT_MESH : 0;
    header.agentHeight = m_AgentHeight;
    header.agentRadius = m_AgentRadius;
    header.agentClimb = m_AgentClimb;
    dtCopy(header.boundsMin, boundsMin);
    dtCopy(header.boundsMax, boundsMax);

    dynamic_array<dtPolygon> polygons(kMemNavigation);
    int edgeSlots = 0;
    for (int p = 0; p < groundCount; ++p)
    {
        const Polygon& source = m_Polygons[p];
        dtPolygon polygon = {};
        polygon.firstLink = NAV_NULL_LINK;
        polygon.vertexCount = uint8_t(source.vertexCount);
        polygon.flags = source.flags;
        polygon.areaAndType = uint8_t(source.area & 0x3F);
        for (int v = 0; v < source.vertexCount; ++v)
        {
            polygon.vertexIndexes[v] = uint16_t(source.vertices[v]);
            polygon.edgeNeighbours[v] = EdgeNeighbour(p, v, boundsMin, boundsMax);
            // A border edge reserves four link slots, any other edge one. A full 2 by 1 grid whose
            // box lies on its sides needs 6 * 4 + 2 = 26.
            edgeSlots += (polygon.edgeNeighbours[v] & NAV_EXT_LINK) ? 4 : 1;
        }
        polygons.push_back(polygon);
    }
    dynamic_array<float> vertices(m_Vertices);
    vertices.set_label(kMemNavigation);
    dynamic_array<dtOffMeshRecord> records(kMemNavigation);
    for (int k = 0; k < linkCount; ++k)
    {
        const OffMeshLink& link = m_OffMeshLinks[k];
        dtPolygon polygon = {};
        polygon.firstLink = NAV_NULL_LINK;
        polygon.vertexCount = 2;
        polygon.flags = link.flags;
        polygon.areaAndType = uint8_t((link.area & 0x3F) | (NAV_POLYTYPE_OFFMESH_LINK << 6));
        polygon.vertexIndexes[0] = uint16_t(vertexCount + k * 2);
        polygon.vertexIndexes[1] = uint16_t(vertexCount + k * 2 + 1);
        // Slot 5 is what LinkType() reads. Slot 4, the run-time state, stays zero, so a link is
        // written as not activated.
        polygon.vertexIndexes[5] = link.linkType;
        polygons.push_back(polygon);
        for (int axis = 0; axis < 3; ++axis)
            vertices.push_back(link.start[axis]);
        for (int axis = 0; axis < 3; ++axis)
            vertices.push_back(link.end[axis]);

        dtOffMeshRecord record = {};
        dtCopy(record.start, link.start);
        dtCopy(record.end, link.end);
        record.radius = link.radius;
        record.costOverride = -1.0f;
        record.poly = uint16_t(groundCount + k);
        record.flags = link.bidirectional ? NAV_OFFMESH_BIDIRECTIONAL : 0;
        record.side = uint8_t(SideOfPoint(link.end, boundsMin, boundsMax));
        records.push_back(record);
    }
    header.linkCapacity = m_LinkCapacity >= 0 ? m_LinkCapacity : edgeSlots + linkCount * 8;

    dynamic_array<dtDetailSubMesh> subMeshes(kMemNavigation);
    dynamic_array<uint16_t> triangles(kMemNavigation);
    for (int p = 0; p < groundCount; ++p)
    {
        const Polygon& source = m_Polygons[p];
        dtDetailSubMesh sub = {};
        // Triangles are renumbered in polygon order as they are copied, while the detail vertices
        // go out whole and keep their stored start.
        sub.firstDetailTriangle = uint32_t(triangles.size() / NAV_DETAIL_TRIANGLE_WORDS);
        if (source.detailTriangleStart >= 0)
        {
            sub.firstDetailVertex = uint32_t(source.detailVertexStart);
            sub.vertexCount = uint16_t(source.detailVertexCount);
            sub.triangleCount = uint16_t(source.detailTriangleCount);
            for (int t = 0; t < source.detailTriangleCount * NAV_DETAIL_TRIANGLE_WORDS; ++t)
                triangles.push_back(m_DetailTriangles[source.detailTriangleStart * NAV_DETAIL_TRIANGLE_WORDS + t]);
        }
        else
        {
            sub.firstDetailVertex = 0;
            sub.triangleCount = uint16_t(source.vertexCount - 2);
            // The fan turns around corner 0: a quad gives (0, 1, 2) and (0, 2, 3), which agrees
            // with vertexCount - 2.
            for (int k = 1; k + 1 < source.vertexCount; ++k)
            {
                const uint16_t corners[NAV_DETAIL_TRIANGLE_WORDS] = { 0, uint16_t(k), uint16_t(k + 1), 0 };
                for (uint16_t c : corners)
                    triangles.push_back(c);
            }
        }
        subMeshes.push_back(sub);
    }
    header.detailVertexCount = int(m_DetailVertices.size() / 3);
    header.detailTriangleCount = int(triangles.size() / NAV_DETAIL_TRIANGLE_WORDS);

    dynamic_array<dtBoundsNode> nodes(kMemNavigation);
    if (m_BoundsTree)
    {
        float extent = 0.0f;
        for (int axis = 0; axis < 3; ++axis)
            extent = dtMax(extent, boundsMax[axis] - boundsMin[axis]);
        float quantization = m_Quantization;
        // One factor serves all three axes. An extent of 10 gives 6000, so the longest side ends
        // at 60000, below the 16-bit limit of 65535. A zero extent falls back to 1 to avoid
        // dividing by zero.
        if (quantization <= 0.0f)
            quantization = extent > 0.0f ? 60000.0f / extent : 1.0f;
        header.boundsQuantization = quantization;
        WriteBoundsTree(nodes, boundsMin, quantization);
    }
    header.boundsNodeCount = int(nodes.size());

    dynamic_array<dtPolyLink> links(kMemNavigation);
    links.resize_initialized(size_t(header.linkCapacity), dtPolyLink {});

    out.clear();
    // The header holds counts but no offsets, so this order is part of the format. Every element
    // size is a multiple of four, which keeps each array 4-aligned. One quad with four border
    // edges and no tree takes 104 + 48 + 36 + 192 + 12 + 16 = 408 bytes.
    AppendBytes(out, &header, 1);
    AppendBytes(out, vertices.data(), vertices.size());
    AppendBytes(out, polygons.data(), polygons.size());
    AppendBytes(out, links.data(), links.size());
    AppendBytes(out, subMeshes.data(), subMeshes.size());
    AppendBytes(out, m_DetailVertices.data(), m_DetailVertices.size());
    AppendBytes(out, triangles.data(), triangles.size());
    AppendBytes(out, nodes.data(), nodes.size());
    AppendBytes(out, records.data(), records.size());
    return true;
}

NavMeshBlobWriter::NavMeshBlobWriter(const dtTiledMeshParams& params)
    : m_Params(params), m_Records(kMemNavigation)
{
}

// The bytes are copied, so data can be reused after the call. No padding is added: tiles from
// NavMeshTileWriter::Write are multiples of four bytes long, which keeps the records after them
// aligned.
void NavMeshBlobWriter::AddTile(dtTileHandle handle, const dynamic_array<uint8_t>& data)
{
    const dtMeshBlobTileHeader record = { handle, int32_t(data.size()) };
    AppendBytes(m_Records, &record, 1);
    AppendBytes(m_Records, data.data(), data.size());
    m_TileCount++;
}

void NavMeshBlobWriter::Write(dynamic_array<uint8_t>& out) const
{
    dtMeshBlobHeader header;
    header.magic = NAV_BLOB_MAGIC;
    header.version = NAV_BLOB_VERSION;
    header.tileCount = m_TileCount;
    header.params = m_Params;
    out.clear();
    AppendBytes(out, &header, 1);
    AppendBytes(out, m_Records.data(), m_Records.size());
}
