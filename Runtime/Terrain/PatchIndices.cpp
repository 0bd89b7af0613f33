/*
 * Builds the triangle list of a terrain patch for a stitch mask and keeps it as a 16-bit strip.
 * BuildPatchTriangles joins three pieces that have to tile the patch without gap or overlap: bands
 * along the stitched sides, corners touching a stitched side, and a plain grid for the remaining
 * cells. GetPatchIndices does this on the first request for a mask, and the strip then stays in
 * its slot until ClearPatchIndexCache.
 */
#include "Runtime/Terrain/PatchIndices.h"

#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
    // Neighbours in y are 1 apart and neighbours in x 17 apart: V(2, 3) is 37.
    inline uint32_t V(int x, int y) { return uint32_t(17 * x + y); }

    struct Appender
    {
        uint32_t* out;
        int count = 0;
        void operator()(uint32_t a, uint32_t b, uint32_t c)
        {
            out[count++] = a;
            out[count++] = b;
            out[count++] = c;
        }
    };

    // Each step covers two border cells with three triangles instead of four by passing over the
    // odd border vertex: side 0 with i = 0 goes from (0, 2) straight to (0, 4). The steps span 2
    // to 14; the ends belong to AddStitchedCorner.
    void AddStitchedEdge(int side, Appender& add)
    {
        for (int i = 0; i <= 10; i += 2)
            switch (side)
            {
                case 0:
                    add(V(1, i + 2), V(0, i + 2), V(1, i + 3));
                    add(V(0, i + 2), V(0, i + 4), V(1, i + 3));
                    add(V(0, i + 4), V(1, i + 4), V(1, i + 3));
                    break;
                case 1:
                    add(V(15, i + 2), V(15, i + 3), V(16, i + 2));
                    add(V(16, i + 2), V(15, i + 3), V(16, i + 4));
                    add(V(16, i + 4), V(15, i + 3), V(15, i + 4));
                    break;
                case 2:
                    add(V(i + 2, 16), V(i + 3, 15), V(i + 2, 15));
                    add(V(i + 3, 15), V(i + 2, 16), V(i + 4, 16));
                    add(V(i + 4, 16), V(i + 4, 15), V(i + 3, 15));
                    break;
                default:
                    add(V(i + 2, 0), V(i + 2, 1), V(i + 3, 1));
                    add(V(i + 3, 1), V(i + 4, 0), V(i + 2, 0));
                    add(V(i + 4, 0), V(i + 3, 1), V(i + 4, 1));
                    break;
            }
    }

    // (cx, cy) is the inner vertex next to the patch corner, and sx, sy point inward. flip is set
    // where sx * sy is negative: that corner is a mirror image and needs the reverse vertex order
    // to keep the winding.
    struct Corner
    {
        int xSide, ySide; // mask bits
        int cx, cy, sx, sy;
        bool flip;
    };
    const Corner kCorners[4] = {
        { 1, 4, 1, 15, +1, -1, true },
        { 2, 4, 15, 15, -1, -1, false },
        { 1, 8, 1, 1, +1, +1, false },
        { 2, 8, 15, 1, -1, +1, true },
    };

    // At least one side must be stitched, since two regular sides would fall into the last
    // branches. For the first corner with x = 0 regular, (0, 15) is used and (1, 16) is left out.
    void AddStitchedCorner(const Corner& k, bool xRegular, bool yRegular, Appender& add)
    {
        const int bx = k.cx - k.sx, by = k.cy - k.sy;
        const uint32_t C = V(k.cx, k.cy), B = V(bx, by), Bc = V(bx, k.cy), F = V(k.cx + k.sx, by), Fc = V(k.cx + k.sx, k.cy);
        const uint32_t G = V(k.cx, k.cy + k.sy), H = V(bx, k.cy + k.sy), D = V(k.cx, by);
        if (xRegular && !yRegular)
        {
            if (!k.flip)
            {
                add(C, B, Bc);
                add(F, C, Fc);
                add(C, F, B);
            }
            else
            {
                add(B, C, Bc);
                add(C, F, Fc);
                add(F, C, B);
            }
        }
        else if (!xRegular && yRegular)
        {
            if (!k.flip)
            {
                add(G, C, H);
                add(C, B, H);
                add(B, C, D);
            }
            else
            {
                add(C, G, H);
                add(B, C, H);
                add(C, B, D);
            }
        }
        else if (!k.flip)
        {
            add(C, H, G);
            add(F, C, Fc);
            add(C, B, H);
            add(C, F, B);
        }
        else
        {
            add(H, C, G);
            add(C, F, Fc);
            add(B, C, H);
            add(F, C, B);
        }
    }

    struct CacheEntry
    {
        int count = 0;
        uint16_t* indices = nullptr;
    };
    CacheEntry s_Cache[16];
}

int BuildPatchTriangles(int stitchMask, uint32_t* out)
{
    const int mask = stitchMask & 15;
    Appender add;
    add.out = out;
    for (int side = 0; side < 4; ++side)
        if ((mask & (1 << side)) == 0)
            AddStitchedEdge(side, add);
    for (const Corner& corner : kCorners)
    {
        const bool xRegular = (mask & corner.xSide) != 0, yRegular = (mask & corner.ySide) != 0;
        if (!(xRegular && yRegular))
            AddStitchedCorner(corner, xRegular, yRegular, add);
    }
    // A stitched side gives its outermost row of cells to the bands and corners. Mask 14 leaves 15
    // x 16 cells here.
    const int x0 = (mask & 1) ? 0 : 1, x1 = (mask & 2) ? 16 : 15;
    const int y0 = (mask & 8) ? 0 : 1, y1 = (mask & 4) ? 16 : 15;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const uint32_t d = V(x, y);
            add(d, d + 1, d + 18);
            add(d, d + 18, d + 17);
        }
    return add.count;
}

const uint16_t* GetPatchIndices(int stitchMask, int& count)
{
    CacheEntry& entry = s_Cache[stitchMask & 15];
    // If stripping or allocation fails, the slot stays null, count is 0 and the next call tries
    // again.
    if (entry.indices == nullptr)
    {
        dynamic_array<uint32_t> triangles(kMemTempAlloc);
        triangles.resize_uninitialized(kPatchTriangleBufferSize);
        const int triangleIndices = BuildPatchTriangles(stitchMask, triangles.data());
        dynamic_array<uint32_t> strip(kMemTempAlloc);
        if (Stripify(triangles.data(), uint32_t(triangleIndices), strip) && !strip.empty())
        {
            entry.indices = static_cast<uint16_t*>(KESTO_MALLOC(kMemTerrain, strip.size() * sizeof(uint16_t)));
            if (entry.indices != nullptr)
            {
                // The highest vertex is V(16, 16) = 288, so 16 bits are enough.
                for (size_t i = 0; i < strip.size(); ++i)
                    entry.indices[i] = uint16_t(strip[i]);
                entry.count = int(strip.size());
            }
        }
    }
    count = entry.count;
    return entry.indices;
}

void ClearPatchIndexCache()
{
    // Pointers returned earlier by GetPatchIndices dangle after this.
    for (CacheEntry& entry : s_Cache)
    {
        KESTO_FREE(kMemTerrain, entry.indices);
        entry.indices = nullptr;
        entry.count = 0;
    }
}
