/*
 * Converts triangle lists into one strip and strips back into lists. Stripify hands the list to
 * TriangleAdjacency and then to TriangleStripper, and fills the output only once both have
 * succeeded. The other direction slides a window of three indices along the strip through shared
 * templates, so 16-bit and 32-bit strips follow the same rules for winding and degenerate
 * triangles.
 */
#include "Runtime/Filters/Mesh/TriangleStrips.h"

#include "Runtime/Filters/Mesh/TriangleStripper.h"

namespace
{
    template<class Index>
    uint32_t CountTriangles(const Index* strip, uint32_t count)
    {
        uint32_t triangles = 0;
        // Adding to k keeps a count below 3 from wrapping round, as count - 2 would; such strips
        // have no triangles.
        for (uint32_t k = 0; k + 2 < count; ++k)
        {
            const Index a = strip[k], b = strip[k + 1], c = strip[k + 2];
            triangles += (a != b && b != c && a != c) ? 1 : 0;
        }
        return triangles;
    }

    // The out buffer must be apart from the strip: the first triangle written already covers
    // indices that the next window reads.
    template<class Index, class Out>
    uint32_t ToTriangles(const Index* strip, uint32_t count, Out* out)
    {
        uint32_t written = 0;
        for (uint32_t k = 0; k + 2 < count; ++k)
        {
            const Index a = strip[k], b = strip[k + 1], c = strip[k + 2];
            if (a == b || b == c || a == c)
                continue;
            // Parity is that of the position in the strip, so a skipped degenerate triangle still
            // flips the winding of the next one.
            const bool odd = (k & 1) != 0;
            out[written++] = Out(odd ? b : a);
            out[written++] = Out(odd ? a : b);
            out[written++] = Out(c);
        }
        return written;
    }

    template<class Index>
    void Append(const Index* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
    {
        // The strip must not point into triangles, since the resize may move that storage.
        const size_t before = triangles.size();
        triangles.resize_uninitialized(before + size_t(CountTriangles(strip, count)) * 3);
        if (triangles.size() > before)
            ToTriangles(strip, count, triangles.data() + before);
    }
}

bool Stripify(const uint32_t* triangles, uint32_t count, dynamic_array<uint32_t>& outStrip)
{
    outStrip.clear();
    if (count == 0 || count / 3 >= TriangleAdjacency::kMaxTriangles)
        return false;
    TriangleAdjacency adjacency;
    if (!adjacency.Build(triangles, count / 3))
        return false;
    TriangleStripper stripper(adjacency);
    if (!stripper.Compute())
        return false;
    outStrip.resize_uninitialized(stripper.GetJoinedLength());
    // Running out of memory shows here as a size that falls short.
    if (outStrip.size() != stripper.GetJoinedLength())
    {
        outStrip.clear();
        return false;
    }
    stripper.CopyJoined(outStrip.data());
    return true;
}

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count)
{
    return CountTriangles(strip, count);
}

uint32_t CountTrianglesInStrip(const uint32_t* strip, uint32_t count)
{
    return CountTriangles(strip, count);
}

uint32_t StripToTriangles(const uint16_t* strip, uint32_t count, uint16_t* outTriangles)
{
    return ToTriangles(strip, count, outTriangles);
}

uint32_t StripToTriangles(const uint16_t* strip, uint32_t count, uint32_t* outTriangles)
{
    return ToTriangles(strip, count, outTriangles);
}

uint32_t StripToTriangles(const uint32_t* strip, uint32_t count, uint32_t* outTriangles)
{
    return ToTriangles(strip, count, outTriangles);
}

void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

void AppendStripAsTriangles(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}
