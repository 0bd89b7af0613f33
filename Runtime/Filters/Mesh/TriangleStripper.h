#pragma once

#include <cstdint>
#include "Runtime/Filters/Mesh/BlockArray.h"
#include "Runtime/Utilities/dynamic_array.h"

// Triangles with their neighbours across each edge. Edge 0 is (i0, i1), 1 is (i0, i2), 2 is
// (i1, i2). A neighbour entry is all ones for an open edge; otherwise its low 30 bits are the
// neighbour triangle and its top 2 bits the neighbour's edge.
class TriangleAdjacency
{
public:
    enum : uint32_t { kOpenEdge = 0xFFFFFFFFu, kTriangleMask = 0x3FFFFFFFu };
    // Triangle indices must stay below this to fit the neighbour entries.
    enum : uint32_t { kMaxTriangles = 1u << 30 };

    struct Triangle
    {
        uint32_t v[3];
        uint32_t adjacent[3];
    };

    TriangleAdjacency() : m_Triangles(kMemTempAlloc) {}
    // False when an edge has three or more triangles, there are too many triangles or memory ran out.
    bool Build(const uint32_t* indices, uint32_t triangleCount);

    uint32_t GetTriangleCount() const { return uint32_t(m_Triangles.size()); }
    const Triangle& GetTriangle(uint32_t t) const { return m_Triangles[t]; }

private:
    dynamic_array<Triangle> m_Triangles;
};

// Grows strips greedily from the least connected triangles, keeping every triangle's winding,
// and joins them into one strip with repeated vertices.
class TriangleStripper
{
public:
    explicit TriangleStripper(const TriangleAdjacency& adjacency);
    // False when memory ran out.
    bool Compute();
    // The joined strip, once Compute succeeded.
    size_t GetJoinedLength() const { return m_Joined.size(); }
    void CopyJoined(uint32_t* destination) const { m_Joined.CopyTo(destination); }
    uint32_t GetStripCount() const { return m_StripCount; }

private:
    struct Run
    {
        Run() : vertices(kMemTempAlloc), triangles(kMemTempAlloc) {}
        dynamic_array<uint32_t> vertices;
        dynamic_array<uint32_t> triangles;
    };
    bool IsTagged(uint32_t triangle) const { return m_Tags[triangle] != 0 || m_TryMarks[triangle] == m_Try; }
    void Track(uint32_t triangle, uint32_t a, uint32_t b, int parity, Run& run);
    bool BuildBestStrip(uint32_t start);
    bool Join();

    const TriangleAdjacency& m_Adjacency;
    dynamic_array<uint8_t> m_Tags;
    // A try tags triangles by writing its number here, which stands for a copy of the tags.
    dynamic_array<uint32_t> m_TryMarks;
    uint32_t m_Try;
    uint32_t m_StripCount;
    BlockArray m_StripLengths;
    BlockArray m_StripVertices;
    BlockArray m_Joined;
    Run m_Forward, m_Backward, m_Best;
};
