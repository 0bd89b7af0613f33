/*
 * Checks strip building against exact strips for tiny lists and by round trip for whole meshes,
 * where the strip is turned back into a list and both lists are compared in a canonical form. That
 * form ignores the order of triangles and the corner each starts with, but not the winding. The
 * remaining tests pin down the strip readers on short inputs and the order RadixSorter gives
 * across repeated sorts.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <vector>
#include "Runtime/Filters/Mesh/RadixSorter.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"

namespace
{
    std::vector<uint32_t> ToVector(const dynamic_array<uint32_t>& a)
    {
        return std::vector<uint32_t>(a.begin(), a.end());
    }

    // A triangle as its rotation that starts with its smallest index, so windings compare.
    std::array<uint32_t, 3> Canonical(uint32_t a, uint32_t b, uint32_t c)
    {
        // Only rotations are tried: (2, 0, 1) becomes (0, 1, 2), while the flipped (0, 2, 1) stays
        // as it is and so compares unequal.
        if (b < a && b < c)
            return { b, c, a };
        if (c < a && c < b)
            return { c, a, b };
        return { a, b, c };
    }

    std::vector<std::array<uint32_t, 3>> CanonicalList(const uint32_t* indices, size_t count)
    {
        std::vector<std::array<uint32_t, 3>> list;
        for (size_t i = 0; i + 2 < count; i += 3)
            list.push_back(Canonical(indices[i], indices[i + 1], indices[i + 2]));
        // Stripping reorders triangles, so both lists are sorted before they are compared.
        std::sort(list.begin(), list.end());
        return list;
    }

    // Triangles of a w x h grid of quads, two per quad, consistently wound.
    std::vector<uint32_t> Grid(uint32_t w, uint32_t h)
    {
        std::vector<uint32_t> t;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
            {
                // Grid(1, 1) gives (0, 1, 2) and (2, 1, 3): the shared edge runs 1 to 2 in one and
                // 2 to 1 in the other, which makes the winding consistent.
                const uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
                t.insert(t.end(), { a, b, c, c, b, d });
            }
        return t;
    }
}

TEST(TriangleStrips, StripifyGivesTheKnownStrips)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
    };
    // The strips are exact, so a change in the stripper's choice of start or direction fails here
    // even if the triangles stay right.
    const Case cases[] = {
        { "one triangle", { 0, 1, 2 }, { 2, 0, 1 } },
        { "two sharing an edge", { 0, 1, 2, 2, 1, 3 }, { 3, 2, 1, 0 } },
        { "two apart", { 0, 1, 2, 3, 4, 5 }, { 2, 0, 1, 1, 5, 5, 5, 3, 4 } },
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint32_t> strip;
        ASSERT_TRUE(Stripify(c.triangles.data(), uint32_t(c.triangles.size()), strip)) << c.what;
        EXPECT_EQ(c.strip, ToVector(strip)) << c.what;
    }
    // Of the seven windows only k = 0 and k = 6 have three different indices. The third 5 moves
    // (5, 3, 4) from position 5 to the even position 6, where it is read unflipped.
    uint32_t apart[] = { 2, 0, 1, 1, 5, 5, 5, 3, 4 };
    uint32_t back[6];
    ASSERT_EQ(6u, StripToTriangles(apart, 9, back));
    EXPECT_EQ((std::vector<uint32_t> { 2, 0, 1, 5, 3, 4 }), std::vector<uint32_t>(back, back + 6));
}

TEST(TriangleStrips, StripifyRefusesWhatItCannotStrip)
{
    dynamic_array<uint32_t> strip;
    // A leftover value shows that a refusal also empties the output.
    strip.push_back(9);
    const uint32_t fan[] = { 0, 1, 2, 1, 0, 3, 0, 1, 4 };
    EXPECT_FALSE(Stripify(fan, 9, strip)) << "three triangles on one edge";
    EXPECT_TRUE(strip.empty());
    EXPECT_FALSE(Stripify(fan, 0, strip));
    EXPECT_TRUE(strip.empty());
    // Triangle numbers must fit the 30 bits of a neighbour entry; refused before reading.
    EXPECT_FALSE(Stripify(fan, 0xC0000000u, strip));
    // 0xC0000000 / 3 is exactly 2^30, the first triangle count refused.
    EXPECT_TRUE(strip.empty());
}

TEST(TriangleStrips, StripifiedMeshesKeepEveryTriangleAndItsWinding)
{
    const std::vector<std::vector<uint32_t>> meshes = {
        // The largest grid's strip fills several of the stripper's blocks.
        Grid(1, 1), Grid(3, 2), Grid(7, 5), Grid(16, 16), Grid(40, 40),
        // A closed tetrahedron, and a strip-unfriendly fan around vertex 0.
        { 0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2 },
        { 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1 },
    };
    for (const std::vector<uint32_t>& mesh : meshes)
    {
        dynamic_array<uint32_t> strip;
        ASSERT_TRUE(Stripify(mesh.data(), uint32_t(mesh.size()), strip));
        // The list is sized by the counting function and filled by the converting one, so the two
        // must agree on which triangles are degenerate.
        std::vector<uint32_t> list(size_t(CountTrianglesInStrip(strip.data(), uint32_t(strip.size()))) * 3);
        ASSERT_EQ(list.size(), StripToTriangles(strip.data(), uint32_t(strip.size()), list.data()));
        EXPECT_EQ(CanonicalList(mesh.data(), mesh.size()), CanonicalList(list.data(), list.size())) << mesh.size() / 3 << " triangles";
    }
    // A row of quads is one strip: 14 vertices, and at most one more in front to keep the
    // first triangle's winding.
    dynamic_array<uint32_t> row;
    const std::vector<uint32_t> line = Grid(6, 1);
    ASSERT_TRUE(Stripify(line.data(), uint32_t(line.size()), row));
    EXPECT_LE(row.size(), 15u);
    EXPECT_EQ(12u, CountTrianglesInStrip(row.data(), uint32_t(row.size())));
}

TEST(TriangleStrips, StripToTrianglesAndCounts)
{
    // Position 1 is odd, so its window (1, 2, 3) comes out as (2, 1, 3).
    const uint16_t quad[] = { 0, 1, 2, 3 };
    uint16_t out16[6];
    ASSERT_EQ(6u, StripToTriangles(quad, 4, out16));
    EXPECT_EQ((std::vector<uint16_t> { 0, 1, 2, 2, 1, 3 }), std::vector<uint16_t>(out16, out16 + 6));
    uint32_t out32[6];
    ASSERT_EQ(6u, StripToTriangles(quad, 4, out32));
    EXPECT_EQ(2u, out32[3]);

    // The windows are (0, 1, 2), (1, 2, 2) and (2, 2, 3); only the first counts.
    const uint16_t withRepeat[] = { 0, 1, 2, 2, 3 };
    EXPECT_EQ(1u, CountTrianglesInStrip(withRepeat, 5));
    const uint32_t wide[] = { 0, 1, 2, 2, 3 };
    EXPECT_EQ(1u, CountTrianglesInStrip(wide, 5));
    EXPECT_EQ(0u, CountTrianglesInStrip(wide, 2));
    EXPECT_EQ(0u, StripToTriangles(wide, 0, out32));

    dynamic_array<uint32_t> triangles;
    // The 7 must survive both appends in front of the new triangles.
    triangles.push_back(7);
    AppendStripAsTriangles(quad, 4, triangles);
    AppendStripAsTriangles(wide, 5, triangles);
    EXPECT_EQ((std::vector<uint32_t> { 7, 0, 1, 2, 2, 1, 3, 0, 1, 2 }), ToVector(triangles));
}

TEST(TriangleStrips, RadixSorterIsStableAndOrdersNegativeKeysFirst)
{
    // Equal keys must keep their index order, such as 1 before 8 for -1. The low three bytes of 1
    // << 24 are zero, so only its top byte tells it from 0.
    const int32_t keys[] = { 5, -1, 300, 5, -70000, 0, 300, 1 << 24, -1 };
    RadixSorter sorter;
    ASSERT_TRUE(sorter.Sort(keys, 9));
    const std::vector<uint32_t> order(sorter.GetOrder(), sorter.GetOrder() + 9);
    EXPECT_EQ((std::vector<uint32_t> { 4, 1, 8, 5, 0, 3, 2, 6, 7 }), order);

    // A second sort of the same count starts from the first result.
    const int32_t secondary[] = { 1, 1, 0, 0, 1, 0, 0, 0, 1 };
    // Keys of 0 come first, in the earlier order 5, 3, 2, 6, 7, followed by 4, 1, 8, 0 for the
    // keys of 1.
    ASSERT_TRUE(sorter.Sort(secondary, 9));
    const std::vector<uint32_t> both(sorter.GetOrder(), sorter.GetOrder() + 9);
    EXPECT_EQ((std::vector<uint32_t> { 5, 3, 2, 6, 7, 4, 1, 8, 0 }), both);

    // Another count starts again from the keys' own order.
    const int32_t fewer[] = { 2, 1, 0 };
    ASSERT_TRUE(sorter.Sort(fewer, 3));
    EXPECT_EQ((std::vector<uint32_t> { 2, 1, 0 }), std::vector<uint32_t>(sorter.GetOrder(), sorter.GetOrder() + 3));
}
