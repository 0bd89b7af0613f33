/*
 * Turns an indexed triangle list into one long triangle strip that keeps the winding of the
 * triangles. Build links triangles across shared edges by sorting the edges so that equal ones lie
 * side by side. Compute then goes through the triangles from fewest links to most; for each one
 * still free, BuildBestStrip has Track walk both ways from its three edges and keeps the longest
 * result. Join finally chains the strips with repeated vertices.
 */
#include "Runtime/Filters/Mesh/TriangleStripper.h"

#include <algorithm>
#include "Runtime/Filters/Mesh/RadixSorter.h"

namespace
{
    // The two corners of each edge number.
    const int kEdgeCorners[3][2] = { { 0, 1 }, { 0, 2 }, { 1, 2 } };

    struct Edge
    {
        uint32_t smaller, larger, triangle;
    };

    bool HasDirectedEdge(const TriangleAdjacency::Triangle& t, uint32_t from, uint32_t to)
    {
        return (t.v[0] == from && t.v[1] == to) || (t.v[1] == from && t.v[2] == to) || (t.v[2] == from && t.v[0] == to);
    }

    uint32_t ThirdVertex(const TriangleAdjacency::Triangle& t, uint32_t a, uint32_t b)
    {
        for (int i = 0; i < 3; ++i)
            if (t.v[i] != a && t.v[i] != b)
                return t.v[i];
        return t.v[2];
    }

    // The edge number of (a, b) in t, or -1.
    int FindEdge(const TriangleAdjacency::Triangle& t, uint32_t a, uint32_t b)
    {
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t x = t.v[kEdgeCorners[e][0]], y = t.v[kEdgeCorners[e][1]];
            if ((x == a && y == b) || (x == b && y == a))
                return e;
        }
        return -1;
    }
}

bool TriangleAdjacency::Build(const uint32_t* indices, uint32_t triangleCount)
{
    m_Triangles.clear();
    // A link holds the triangle in its low 30 bits and the edge number in the top two, so the
    // count is capped before anything is stored.
    if (triangleCount >= kMaxTriangles)
        return false;
    const uint32_t edgeCount = triangleCount * 3;
    m_Triangles.resize_uninitialized(triangleCount);
    dynamic_array<Edge> edges(kMemTempAlloc);
    edges.resize_uninitialized(edgeCount);
    dynamic_array<int32_t> keys(kMemTempAlloc);
    keys.resize_uninitialized(edgeCount);
    if (m_Triangles.size() != triangleCount || edges.size() != edgeCount || keys.size() != edgeCount)
    {
        m_Triangles.clear();
        return false;
    }
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        Triangle& tri = m_Triangles[t];
        for (int i = 0; i < 3; ++i)
        {
            tri.v[i] = indices[t * 3 + i];
            tri.adjacent[i] = kOpenEdge;
        }
        for (int e = 0; e < 3; ++e)
        {
            const uint32_t x = tri.v[kEdgeCorners[e][0]], y = tri.v[kEdgeCorners[e][1]];
            edges[t * 3 + e] = Edge { std::min(x, y), std::max(x, y), t };
        }
    }

    // Three stable passes: by triangle, by smaller vertex, by larger vertex.
    RadixSorter sorter;
    // In each pass keys[i] belongs to edge i, not to the i-th place in the sorted order, so one
    // sorter must carry its order from pass to pass. Afterwards the edges run by larger vertex,
    // then smaller, then triangle.
    for (uint32_t i = 0; i < edgeCount; ++i)
        keys[i] = int32_t(edges[i].triangle);
    bool ok = sorter.Sort(keys.data(), edgeCount);
    for (uint32_t i = 0; ok && i < edgeCount; ++i)
        keys[i] = int32_t(edges[i].smaller);
    ok = ok && sorter.Sort(keys.data(), edgeCount);
    for (uint32_t i = 0; ok && i < edgeCount; ++i)
        keys[i] = int32_t(edges[i].larger);
    ok = ok && sorter.Sort(keys.data(), edgeCount);
    if (!ok)
    {
        m_Triangles.clear();
        return false;
    }

    const uint32_t* order = sorter.GetOrder();
    for (uint32_t i = 0; i < edgeCount;)
    {
        const Edge& first = edges[order[i]];
        uint32_t end = i + 1;
        while (end < edgeCount && edges[order[end]].smaller == first.smaller && edges[order[end]].larger == first.larger)
            ++end;
        // Three or more triangles on one edge leave no single neighbour to walk to, so the whole
        // build is refused. An edge found once stays kOpenEdge.
        if (end - i > 2)
        {
            m_Triangles.clear();
            return false;
        }
        if (end - i == 2)
        {
            // An edge index is triangle * 3 + edge number. For triangles (0, 1, 2) and (2, 1, 3),
            // edge indices 2 and 3 pair up: triangle 0 stores 1 in adjacent[2], and triangle 1
            // stores 2 << 30, meaning edge 2 of triangle 0, in adjacent[0].
            const uint32_t a = order[i], b = order[i + 1];
            m_Triangles[a / 3].adjacent[a % 3] = (b / 3) | ((b % 3) << 30);
            m_Triangles[b / 3].adjacent[b % 3] = (a / 3) | ((a % 3) << 30);
        }
        i = end;
    }
    return true;
}

TriangleStripper::TriangleStripper(const TriangleAdjacency& adjacency)
    : m_Adjacency(adjacency), m_Tags(kMemTempAlloc), m_TryMarks(kMemTempAlloc), m_Try(0), m_StripCount(0)
{
}

// Adds one vertex per triangle, so a run of n triangles has n + 2 vertices. Parity 0 means that
// the current triangle is wound a, b, third vertex; parity 1 means the reverse.
void TriangleStripper::Track(uint32_t triangle, uint32_t a, uint32_t b, int parity, Run& run)
{
    run.vertices.clear();
    run.triangles.clear();
    run.vertices.push_back(a);
    run.vertices.push_back(b);
    for (;;)
    {
        const TriangleAdjacency::Triangle& current = m_Adjacency.GetTriangle(triangle);
        const uint32_t d = ThirdVertex(current, a, b);
        run.vertices.push_back(d);
        run.triangles.push_back(triangle);
        m_TryMarks[triangle] = m_Try;
        const int before = parity;
        parity ^= 1;

        const int edge = FindEdge(current, b, d);
        if (edge < 0 || current.adjacent[edge] == TriangleAdjacency::kOpenEdge)
            break;
        const uint32_t next = current.adjacent[edge] & TriangleAdjacency::kTriangleMask;
        if (next >= m_Adjacency.GetTriangleCount() || IsTagged(next))
            break;
        const TriangleAdjacency::Triangle& neighbour = m_Adjacency.GetTriangle(next);
        // A neighbour wound the same way crosses the shared edge in the opposite direction. From
        // (0, 1, 2) entered by 0, 1 the next triangle must run from 2 to 1, as (2, 1, 3) does; a
        // flipped one ends the run.
        if (before == 0 ? !HasDirectedEdge(neighbour, d, b) : !HasDirectedEdge(neighbour, b, d))
            break;
        triangle = next;
        a = b;
        b = d;
    }
}

bool TriangleStripper::BuildBestStrip(uint32_t start)
{
    const TriangleAdjacency::Triangle& t = m_Adjacency.GetTriangle(start);
    const uint32_t startEdges[3][2] = { { t.v[0], t.v[1] }, { t.v[2], t.v[0] }, { t.v[1], t.v[2] } };
    size_t bestForward = 0;
    m_Best.vertices.clear();
    m_Best.triangles.clear();
    for (int e = 0; e < 3; ++e)
    {
        // A new try number makes the marks of earlier attempts stale without clearing them, while
        // both Track calls below share it so that the backward run does not reuse forward
        // triangles.
        ++m_Try;
        Track(start, startEdges[e][0], startEdges[e][1], 0, m_Forward);
        const size_t h = m_Forward.vertices.size();
        std::reverse(m_Forward.vertices.begin(), m_Forward.vertices.end());
        std::reverse(m_Forward.triangles.begin(), m_Forward.triangles.end());
        // Backward from the start triangle's third vertex and the edge's second vertex; its
        // first three vertices repeat the forward run's last three.
        Track(start, m_Forward.vertices[h - 1 - 2], startEdges[e][1], 1, m_Backward);
        // Five forward and four backward vertices give 5 + 4 - 3 = 6, enough for four triangles.
        const size_t length = h + m_Backward.vertices.size() - 3;
        if (length > m_Best.vertices.size())
        {
            m_Best.vertices.assign(m_Forward.vertices.begin(), m_Forward.vertices.end());
            for (size_t i = 3; i < m_Backward.vertices.size(); ++i)
                m_Best.vertices.push_back(m_Backward.vertices[i]);
            m_Best.triangles.assign(m_Forward.triangles.begin(), m_Forward.triangles.end());
            for (size_t i = 1; i < m_Backward.triangles.size(); ++i)
                m_Best.triangles.push_back(m_Backward.triangles[i]);
            bestForward = h;
        }
    }
    for (uint32_t triangle : m_Best.triangles)
        m_Tags[triangle] = 1;

    dynamic_array<uint32_t>& strip = m_Best.vertices;
    // The start triangle now sits at position bestForward - 3, which must be odd to keep its
    // winding, so an odd bestForward means the strip is wound backwards. Up to four vertices,
    // swapping the middle pair turns it round. Reversing a longer strip flips the winding only if
    // its vertex count is odd; with 6 vertices and bestForward 5, the first vertex is doubled to
    // shift the rest by one.
    if ((bestForward & 1) != 0)
    {
        if (strip.size() <= 4)
            std::swap(strip[1], strip[2]);
        else
        {
            std::reverse(strip.begin(), strip.end());
            if (((strip.size() - bestForward) & 1) != 0)
            {
                const uint32_t first = strip[0];
                strip.insert(strip.begin(), first);
            }
        }
    }
    for (uint32_t v : strip)
        if (!m_StripVertices.Add(v))
            return false;
    ++m_StripCount;
    return m_StripLengths.Add(uint32_t(strip.size()));
}

bool TriangleStripper::Join()
{
    const size_t total = m_StripVertices.size();
    dynamic_array<uint32_t> vertices(kMemTempAlloc);
    dynamic_array<uint32_t> lengths(kMemTempAlloc);
    vertices.resize_uninitialized(total);
    lengths.resize_uninitialized(m_StripLengths.size());
    if (vertices.size() != total || lengths.size() != m_StripLengths.size())
        return false;
    m_StripVertices.CopyTo(vertices.data());
    m_StripLengths.CopyTo(lengths.data());

    size_t read = 0;
    uint32_t last = 0;
    for (size_t s = 0; s < lengths.size(); ++s)
    {
        const uint32_t* strip = vertices.data() + read;
        uint32_t length = lengths[s];
        read += length;
        if (length == 0)
            continue;
        if (m_Joined.size() != 0)
        {
            // A strip must start at an even position to keep its winding. After 0, 1, 2, 3 the
            // strip 6, 7, 8 gives 0, 1, 2, 3, 3, 6, 6, 7, 8 and starts at position 6. An odd
            // length needs one more vertex or, when the strip already opens with a doubled vertex,
            // one fewer.
            const bool odd = (m_Joined.size() & 1) != 0;
            if (!m_Joined.Add(last) || !m_Joined.Add(strip[0]))
                return false;
            if (odd)
            {
                if (length >= 2 && strip[0] == strip[1])
                {
                    ++strip;
                    --length;
                }
                else if (!m_Joined.Add(strip[0]))
                    return false;
            }
        }
        for (uint32_t i = 0; i < length; ++i)
            if (!m_Joined.Add(strip[i]))
                return false;
        last = strip[length - 1];
    }
    return true;
}

bool TriangleStripper::Compute()
{
    const uint32_t count = m_Adjacency.GetTriangleCount();
    m_Tags.resize_initialized(count, 0);
    m_TryMarks.resize_initialized(count, 0);
    dynamic_array<int32_t> links(kMemTempAlloc);
    links.resize_uninitialized(count);
    if (m_Tags.size() != count || m_TryMarks.size() != count || links.size() != count)
        return false;
    for (uint32_t t = 0; t < count; ++t)
    {
        const TriangleAdjacency::Triangle& tri = m_Adjacency.GetTriangle(t);
        // Triangles with few links have few ways into a strip, so sorting by link count lets them
        // start before their neighbours are used up.
        links[t] = int32_t(tri.adjacent[0] != TriangleAdjacency::kOpenEdge) + int32_t(tri.adjacent[1] != TriangleAdjacency::kOpenEdge) +
            int32_t(tri.adjacent[2] != TriangleAdjacency::kOpenEdge);
    }
    RadixSorter sorter;
    if (!sorter.Sort(links.data(), count))
        return false;
    const uint32_t* order = sorter.GetOrder();
    for (uint32_t i = 0; i < count; ++i)
        if (m_Tags[order[i]] == 0 && !BuildBestStrip(order[i]))
            return false;
    return Join();
}
