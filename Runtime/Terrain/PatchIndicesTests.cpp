#include <gtest/gtest.h>

#include <set>
#include <vector>
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Terrain/PatchIndices.h"

namespace
{
    // Twice the signed area of a triangle seen from above (x along the first axis, z the second).
    int TwiceArea(uint32_t a, uint32_t b, uint32_t c)
    {
        const int ax = int(a / 17), az = int(a % 17), bx = int(b / 17), bz = int(b % 17), cx = int(c / 17), cz = int(c % 17);
        return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
    }

    std::vector<uint32_t> Triangles(int mask)
    {
        std::vector<uint32_t> out(kPatchTriangleBufferSize);
        out.resize(size_t(BuildPatchTriangles(mask, out.data())));
        return out;
    }

    class PatchIndicesTest : public ::testing::Test
    {
    protected:
        void TearDown() override { ClearPatchIndexCache(); }
    };
}

// Every mask covers the 16 x 16 cells once, in one winding, and leaves out the odd border
// vertices of its stitched sides; its cached strip draws the same triangles.
TEST_F(PatchIndicesTest, EveryMaskCoversThePatchOnceInOneWindingWithoutOddStitchedVertices)
{
    const int interiorWinding = TwiceArea(0, 1, 18);
    ASSERT_NE(0, interiorWinding);
    for (int mask = 0; mask < 16; ++mask)
    {
        const std::vector<uint32_t> list = Triangles(mask);
        const int stitched = 4 - __builtin_popcount(unsigned(mask));
        EXPECT_EQ(size_t(3 * (512 - 8 * stitched)), list.size()) << "mask " << mask;
        int area = 0;
        for (size_t t = 0; t < list.size(); t += 3)
        {
            const int twice = TwiceArea(list[t], list[t + 1], list[t + 2]);
            EXPECT_EQ(twice > 0, interiorWinding > 0) << "mask " << mask << " triangle " << t / 3;
            area += twice;
            for (size_t k = 0; k < 3; ++k)
            {
                const int x = int(list[t + k] / 17), y = int(list[t + k] % 17);
                const bool odd0 = (mask & 1) == 0 && x == 0 && (y & 1);
                const bool odd1 = (mask & 2) == 0 && x == 16 && (y & 1);
                const bool odd2 = (mask & 4) == 0 && y == 16 && (x & 1);
                const bool odd3 = (mask & 8) == 0 && y == 0 && (x & 1);
                EXPECT_FALSE(odd0 || odd1 || odd2 || odd3) << "mask " << mask << " uses vertex (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(2 * 256, std::abs(area)) << "mask " << mask;

        int count = 0;
        const uint16_t* strip = GetPatchIndices(mask, count);
        ASSERT_NE(nullptr, strip);
        dynamic_array<uint32_t> fromStrip(kMemTempAlloc);
        AppendStripAsTriangles(strip, uint32_t(count), fromStrip);
        ASSERT_EQ(list.size(), fromStrip.size()) << "mask " << mask;
        // The same triangles with the same winding, whatever the order and the first corner.
        auto canonical = [](uint32_t a, uint32_t b, uint32_t c) {
            while (a > b || a > c)
            {
                const uint32_t t = a;
                a = b;
                b = c;
                c = t;
            }
            return (uint64_t(a) << 40) | (uint64_t(b) << 20) | c;
        };
        std::multiset<uint64_t> expected, drawn;
        for (size_t t = 0; t < list.size(); t += 3)
            expected.insert(canonical(list[t], list[t + 1], list[t + 2]));
        for (size_t t = 0; t < fromStrip.size(); t += 3)
            drawn.insert(canonical(fromStrip[t], fromStrip[t + 1], fromStrip[t + 2]));
        EXPECT_TRUE(expected == drawn) << "mask " << mask;
    }
}

TEST_F(PatchIndicesTest, OneStitchedSideAndTheHighBitsOfTheMask)
{
    // Side x = 0 stitched: 18 edge triangles, three at each of corners 0 and 2, 15 x 16 x 2 inside.
    EXPECT_EQ(size_t(3 * (18 + 6 + 15 * 16 * 2)), Triangles(14).size());
    EXPECT_EQ(Triangles(14), Triangles(14 + 16 * 5));
    int low = 0, high = 0;
    EXPECT_EQ(GetPatchIndices(3, low), GetPatchIndices(3 + 32, high));
    EXPECT_EQ(low, high);
}
