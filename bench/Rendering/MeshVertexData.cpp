// Half to float channel copies of 60,000 vertices against memcpy of the same bytes, and the
// stripifier on a 128 x 128 quad grid against building its edge adjacency with std::sort.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Filters/Mesh/VertexData.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Runs f until the budget is spent; seconds per call.
    template<class F>
    double TimePerCall(double budget, F f)
    {
        // f runs at least once, even if the budget is tiny, so the count is never zero when the
        // time is divided by it.
        unsigned long long calls = 0;
        const auto start = std::chrono::steady_clock::now();
        do
        {
            f();
            ++calls;
        } while (Seconds(start) < budget);
        return Seconds(start) / double(calls);
    }

    // One side of a triangle without direction: the end points are stored in order, so two
    // triangles that walk the same edge in opposite directions produce the same pair.
    struct Edge
    {
        uint32_t smaller, larger, triangle;
        bool operator<(const Edge& o) const
        {
            // Sorting by both end points brings equal edges next to each other; the triangle
            // number breaks ties, so the result does not depend on how std::sort treats equals.
            return larger != o.larger ? larger < o.larger : smaller != o.smaller ? smaller < o.smaller : triangle < o.triangle;
        }
    };

    // The baseline: the same edges sorted with std::sort and paired.
    size_t SortedAdjacency(const std::vector<uint32_t>& triangles, std::vector<Edge>& edges, std::vector<uint32_t>& links)
    {
        // Whole triangles only: one or two left-over indices are dropped by the division.
        const size_t count = triangles.size() / 3;
        edges.resize(count * 3);
        for (size_t t = 0; t < count; ++t)
        {
            const uint32_t* v = &triangles[t * 3];
            const uint32_t pairs[3][2] = { { v[0], v[1] }, { v[0], v[2] }, { v[1], v[2] } };
            for (int e = 0; e < 3; ++e)
                edges[t * 3 + e] = Edge { std::min(pairs[e][0], pairs[e][1]), std::max(pairs[e][0], pairs[e][1]), uint32_t(t) };
        }
        std::sort(edges.begin(), edges.end());
        links.assign(count * 3, 0xFFFFFFFFu);
        size_t shared = 0;
        // Writing the bound as i + 1 < size keeps an empty list from wrapping below zero. In the
        // 128 x 128 grid, 98,304 edge records include 512 on the border, so (98,304 - 512) / 2 =
        // 48,896 pairs are found.
        for (size_t i = 0; i + 1 < edges.size(); ++i)
            if (edges[i].smaller == edges[i + 1].smaller && edges[i].larger == edges[i + 1].larger)
            {
                links[edges[i].triangle * 3] = edges[i + 1].triangle;
                ++shared;
            }
        return shared;
    }
}

int main(int argc, char** argv)
{
    double budget = 0.5;
    if (argc > 1 && atof(argv[1]) > 0.0)
        budget = atof(argv[1]);

    // Normals, uv0 and tangents in half precision, copied into float channels.
    const uint32_t kVertices = 60000;
    const uint32_t channels = (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTangent);
    VertexData half;
    half.Resize(kVertices, channels, kVertexStreamsDefault, kVertexChannelsHalf);
    // One half per two bytes. As i is even, the values run from 0x3800 to 0x3BFE, which is 0.5 to
    // just under 1, so the conversion meets only normal numbers and no denormals, infinities or
    // NaNs.
    for (uint32_t i = 0; i < half.GetDataSize(); i += 2)
    {
        const uint16_t value = uint16_t(0x3800 + (i % 1024));
        memcpy(half.GetDataPtr() + i, &value, 2);
    }
    VertexData full;
    full.Resize(kVertices, channels, kVertexStreamsDefault, kVertexChannelsFloat);
    std::vector<uint8_t> copy(half.GetDataSize());
    // Each timed copy feeds one byte of its result into this volatile, so the compiler cannot drop
    // the copy as unused.
    volatile uint8_t sink = 0;
    const double copyTime = TimePerCall(budget, [&] {
        memcpy(copy.data(), half.GetDataPtr(), copy.size());
        sink = sink + copy[copy.size() / 2];
    });
    // Writes floats, twice the width of the halves it reads, while the memcpy above moves only the
    // half-precision bytes. The ratio is therefore per vertex, not per byte written.
    const double convertTime = TimePerCall(budget, [&] {
        CopyVertexChannels(kVertices, channels, half, full);
        sink = sink + full.GetDataPtr()[full.GetDataSize() / 2];
    });
    printf("half to float copy of %u vertices (normal, uv0, tangent): %.1f us\n", kVertices, convertTime * 1e6);
    printf("memcpy of the same %zu bytes: %.1f us\n", copy.size(), copyTime * 1e6);
    printf("ratio conversion / memcpy: %.2f\n", convertTime / copyTime);

    const uint32_t kSide = 128;
    std::vector<uint32_t> grid;
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x)
        {
            // A row has kSide + 1 = 129 vertices, so c lies directly one row on from a. The first
            // quad has corners 0, 1, 129 and 130 and gives triangles 0, 1, 129 and 129, 1, 130,
            // which share the edge from 1 to 129.
            const uint32_t a = y * (kSide + 1) + x, b = a + 1, c = a + kSide + 1, d = c + 1;
            grid.insert(grid.end(), { a, b, c, c, b, d });
        }
    dynamic_array<uint32_t> strip;
    size_t stripLength = 0;
    const double stripTime = TimePerCall(budget, [&] {
        // A failed strip ends the program at once, since its time would mean nothing in the ratio.
        if (!Stripify(grid.data(), uint32_t(grid.size()), strip))
        {
            fprintf(stderr, "the grid did not strip\n");
            exit(1);
        }
        stripLength = strip.size();
    });
    // Kept outside the timed call, so that after the first pass the vectors reuse their memory and
    // the time is mostly filling, sorting and pairing.
    std::vector<Edge> edges;
    std::vector<uint32_t> links;
    size_t shared = 0;
    const double sortTime = TimePerCall(budget, [&] { shared = SortedAdjacency(grid, edges, links); });
    printf("stripify of a %ux%u grid (%zu triangles, strip of %zu): %.2f ms\n", kSide, kSide, grid.size() / 3, stripLength,
        stripTime * 1e3);
    printf("std::sort adjacency of the same grid (%zu shared edges): %.2f ms\n", shared, sortTime * 1e3);
    printf("ratio stripify / std::sort adjacency: %.2f\n", stripTime / sortTime);
    return 0;
}
