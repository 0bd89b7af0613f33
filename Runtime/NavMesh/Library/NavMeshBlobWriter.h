#pragma once

// Lays out tile data and mesh blobs from hand-made polygons: the data builder writes the
// sample scene's mesh with it, the tests and the fuzz seeds their meshes.
#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <initializer_list>

class NavMeshTileWriter
{
public:
    NavMeshTileWriter(int x, int y, int layer = 0);

    // The tile's box; edges lying on its sides at constant x or z become border edges. Without
    // it the box of the vertices is used.
    void SetBounds(const float* boundsMin, const float* boundsMax);
    void SetAgent(float height, float radius, float climb);
    void SetHeightMesh(bool on) { m_HeightMesh = on; }
    // Quantization of the bounds tree; 0 picks one that spans the tile's box.
    void SetBoundsTree(bool on, float quantization = 0.0f) { m_BoundsTree = on; m_Quantization = quantization; }
    // Link slots; -1 reserves enough for every edge and link end.
    void SetLinkCapacity(int capacity) { m_LinkCapacity = capacity; }

    int AddVertex(float x, float y, float z);
    // Vertices wound so that the interior lies on the non-negative side of PointInConvexPolygon.
    int AddPolygon(std::initializer_list<int> vertices, uint32_t flags = 1, uint8_t area = 0);
    // Replaces a polygon's detail triangles (by default a fan over its own vertices). Corner
    // indexes below the polygon's vertex count name its vertices, larger ones the extra vertices.
    void SetDetail(int polygon, std::initializer_list<float> extraVertices, std::initializer_list<uint16_t> triangleCorners);
    // A grid of square cells from (ox, y, oz): cells is row-major from the lowest z, '#'
    // walkable, '.' a hole, 'x' a cell with flags 2 (the others have flags 1) and a digit a
    // walkable cell of that area.
    void AddGridCells(int nx, int nz, float size, float ox, float oz, float y, const char* cells);
    int AddOffMeshLink(const float* start, const float* end, float radius, bool bidirectional,
        uint32_t flags = 1, uint8_t area = 0, uint16_t linkType = 0);

    // False when a polygon or link refers outside the tile's arrays.
    bool Write(dynamic_array<uint8_t>& out) const;

private:
    struct Polygon
    {
        int vertexCount;
        int vertices[NAV_MAX_POLY_VERTICES];
        uint32_t flags;
        uint8_t area;
        int detailVertexStart;
        int detailVertexCount;
        int detailTriangleStart;
        int detailTriangleCount;
    };
    struct OffMeshLink
    {
        float start[3];
        float end[3];
        float radius;
        bool bidirectional;
        uint32_t flags;
        uint8_t area;
        uint16_t linkType;
    };
    void Bounds(float* boundsMin, float* boundsMax) const;
    uint16_t EdgeNeighbour(int polygon, int edge, const float* boundsMin, const float* boundsMax) const;
    int WriteBoundsTree(dynamic_array<dtBoundsNode>& nodes, const float* boundsMin, float quantization) const;

    int m_X, m_Y, m_Layer;
    bool m_HasBounds = false;
    float m_BoundsMin[3] = {};
    float m_BoundsMax[3] = {};
    float m_AgentHeight = 2.0f;
    float m_AgentRadius = 0.5f;
    float m_AgentClimb = 0.4f;
    bool m_HeightMesh = false;
    bool m_BoundsTree = false;
    float m_Quantization = 0.0f;
    int m_LinkCapacity = -1;
    dynamic_array<float> m_Vertices;
    dynamic_array<Polygon> m_Polygons;
    dynamic_array<float> m_DetailVertices;
    dynamic_array<uint16_t> m_DetailTriangles;
    dynamic_array<OffMeshLink> m_OffMeshLinks;
};

class NavMeshBlobWriter
{
public:
    explicit NavMeshBlobWriter(const dtTiledMeshParams& params);

    // A tile record as given; the handle names the slot (salt and index) it loads into.
    void AddTile(dtTileHandle handle, const dynamic_array<uint8_t>& data);
    void Write(dynamic_array<uint8_t>& out) const;

private:
    dtTiledMeshParams m_Params;
    dynamic_array<uint8_t> m_Records;
    int32_t m_TileCount = 0;
};
