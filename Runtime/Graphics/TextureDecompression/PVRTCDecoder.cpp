// PVRTC 1: 64-bit blocks (32 modulation bits, then the colour word with colours A and B) of
// 4 x 4 (4 bpp) or 8 x 4 (2 bpp) texels, stored in Morton order of their block coordinates. A
// texel blends the A and B colours of the four blocks around it bilinearly (the grid wraps),
// then modulates between the two.
#include "Runtime/Graphics/TextureDecompression/PVRTCDecoder.h"

namespace
{
    struct BlockColors
    {
        int a[4];   // r, g, b (5 bits), alpha (4 bits)
        int b[4];
    };

    struct Block
    {
        uint32_t modulation;
        uint32_t color;
    };

    void UnpackColorB(uint32_t c, int out[4])
    {
        if (c & 0x8000)
        {
            out[0] = (c >> 10) & 31;
            out[1] = (c >> 5) & 31;
            out[2] = c & 31;
            out[3] = 15;
        }
        else
        {
            const int r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
            out[0] = (r << 1) | (r >> 3);
            out[1] = (g << 1) | (g >> 3);
            out[2] = (b << 1) | (b >> 3);
            out[3] = ((c >> 12) & 7) << 1;
        }
    }

    void UnpackColorA(uint32_t c, int out[4])
    {
        // Colour A is 15 bits whose lowest bit of blue is missing.
        if (c & 0x8000)
        {
            const int b = (c >> 1) & 15;
            out[0] = (c >> 10) & 31;
            out[1] = (c >> 5) & 31;
            out[2] = (b << 1) | (b >> 3);
            out[3] = 15;
        }
        else
        {
            const int r = (c >> 8) & 15, g = (c >> 4) & 15, b = (c >> 1) & 7;
            out[0] = (r << 1) | (r >> 3);
            out[1] = (g << 1) | (g >> 3);
            out[2] = (b << 2) | (b >> 1);
            out[3] = ((c >> 12) & 7) << 1;
        }
    }

    uint32_t MortonIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
    {
        const uint32_t minSide = blocksX < blocksY ? blocksX : blocksY;
        uint32_t index = 0, shift = 0;
        for (uint32_t bit = 1; bit < minSide; bit <<= 1, ++shift)
        {
            if (y & bit)
                index |= 1u << (2 * shift);
            if (x & bit)
                index |= 1u << (2 * shift + 1);
        }
        const uint32_t rest = (blocksX < blocksY ? y : x) >> shift;
        return index | (rest << (2 * shift));
    }

    bool IsPowerOfTwo(int v)
    {
        return v > 0 && (v & (v - 1)) == 0;
    }

    class Level
    {
    public:
        Level(const uint8_t* src, int blocksX, int blocksY, bool twoBpp)
            : m_Src(src), m_BlocksX(blocksX), m_BlocksY(blocksY), m_TwoBpp(twoBpp), m_BlockWidth(twoBpp ? 8 : 4)
        {
        }

        Block GetBlock(int bx, int by) const
        {
            bx = Wrap(bx, m_BlocksX);
            by = Wrap(by, m_BlocksY);
            const uint8_t* p = m_Src + size_t(MortonIndex(uint32_t(bx), uint32_t(by), m_BlocksX, m_BlocksY)) * 8;
            Block b;
            b.modulation = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
            b.color = uint32_t(p[4]) | (uint32_t(p[5]) << 8) | (uint32_t(p[6]) << 16) | (uint32_t(p[7]) << 24);
            return b;
        }

        // Modulation weight 0..8 of texel (x, y); punch is set for the transparent texels.
        int Weight(int x, int y, bool& punch) const
        {
            punch = false;
            x = Wrap(x, m_BlocksX * m_BlockWidth);
            y = Wrap(y, m_BlocksY * 4);
            const Block block = GetBlock(x / m_BlockWidth, y / 4);
            const int lx = x % m_BlockWidth, ly = y % 4;
            const bool modeBit = (block.color & 1) != 0;
            if (!m_TwoBpp)
            {
                const unsigned v = (block.modulation >> (2 * (ly * 4 + lx))) & 3;
                if (!modeBit)
                {
                    static const int kStandard[4] = { 0, 3, 5, 8 };
                    return kStandard[v];
                }
                static const int kPunch[4] = { 0, 4, 4, 8 };
                punch = v == 2;
                return kPunch[v];
            }
            if (!modeBit)
                return ((block.modulation >> (ly * 8 + lx)) & 1) ? 8 : 0;
            if (((lx ^ ly) & 1) == 0)
                return StoredWeight(block, lx, ly);
            // The missing texels average their neighbours as the block's first stored value says.
            const uint32_t flags = block.modulation;
            if ((flags & 1) == 0)
                return (NeighbourWeight(x - 1, y) + NeighbourWeight(x + 1, y) + NeighbourWeight(x, y - 1) +
                    NeighbourWeight(x, y + 1) + 2) / 4;
            if ((flags & (1u << 20)) == 0)
                return (NeighbourWeight(x - 1, y) + NeighbourWeight(x + 1, y) + 1) / 2;
            return (NeighbourWeight(x, y - 1) + NeighbourWeight(x, y + 1) + 1) / 2;
        }

        void Colors(int bx, int by, BlockColors& out) const
        {
            const Block b = GetBlock(bx, by);
            UnpackColorA(b.color & 0xFFFF, out.a);
            UnpackColorB(b.color >> 16, out.b);
        }

        int BlockWidth() const { return m_BlockWidth; }

    private:
        static int Wrap(int v, int n)
        {
            v %= n;
            return v < 0 ? v + n : v;
        }

        // The 2-bit value stored for texel (lx, ly) of an interpolated 2 bpp block, as a weight. The
        // mode flags share bits with the values at (0, 0) and (4, 2): those take their high bit twice.
        static int StoredWeight(const Block& block, int lx, int ly)
        {
            static const int kStored[4] = { 0, 3, 5, 8 };
            const int slot = ly * 4 + lx / 2;
            unsigned v = (block.modulation >> (2 * slot)) & 3;
            if (slot == 0 || slot == 10)
                v = (v & 2) ? 3 : 0;
            return kStored[v];
        }

        // The weight of a neighbour texel, which is always a stored or a direct one.
        int NeighbourWeight(int x, int y) const
        {
            x = Wrap(x, m_BlocksX * m_BlockWidth);
            y = Wrap(y, m_BlocksY * 4);
            const Block block = GetBlock(x / m_BlockWidth, y / 4);
            const int lx = x % m_BlockWidth, ly = y % 4;
            if ((block.color & 1) == 0)
                return ((block.modulation >> (ly * 8 + lx)) & 1) ? 8 : 0;
            return StoredWeight(block, lx, ly);
        }

        const uint8_t* m_Src;
        int m_BlocksX;
        int m_BlocksY;
        bool m_TwoBpp;
        int m_BlockWidth;
    };
}

bool DecodePVRTCLevel(const uint8_t* src, size_t srcSize, int width, int height, bool twoBitsPerPixel, uint8_t* dst)
{
    if (src == nullptr || dst == nullptr || !IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return false;
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    const int blocksX = width / blockWidth > 2 ? width / blockWidth : 2;
    const int blocksY = height / 4 > 2 ? height / 4 : 2;
    if (srcSize / 8 < size_t(blocksX) * size_t(blocksY))
        return false;
    const Level level(src, blocksX, blocksY, twoBitsPerPixel);
    const int half = blockWidth / 2;
    // Weights across (blockWidth steps) and down (4 steps) sum to 4 x blockWidth.
    const int total = 4 * blockWidth;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int px = x - half, py = y - 2;
            const int bx = px >= 0 ? px / blockWidth : -((-px + blockWidth - 1) / blockWidth);
            const int by = py >= 0 ? py / 4 : -((-py + 3) / 4);
            const int wx = px - bx * blockWidth, wy = py - by * 4;
            BlockColors p, q, r, s;
            level.Colors(bx, by, p);
            level.Colors(bx + 1, by, q);
            level.Colors(bx, by + 1, r);
            level.Colors(bx + 1, by + 1, s);
            bool punch = false;
            const int w = level.Weight(x, y, punch);
            uint8_t* out = dst + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int ch = 0; ch < 4; ++ch)
            {
                const int ca = (4 - wy) * ((blockWidth - wx) * p.a[ch] + wx * q.a[ch]) +
                    wy * ((blockWidth - wx) * r.a[ch] + wx * s.a[ch]);
                const int cb = (4 - wy) * ((blockWidth - wx) * p.b[ch] + wx * q.b[ch]) +
                    wy * ((blockWidth - wx) * r.b[ch] + wx * s.b[ch]);
                // To 8 bits by bit replication of the 5-bit (4-bit for alpha) value with its fraction.
                int a8, b8;
                if (ch < 3)
                {
                    a8 = ca * 8 / total + ca / (4 * total);
                    b8 = cb * 8 / total + cb / (4 * total);
                }
                else
                {
                    a8 = ca * 16 / total + ca / total;
                    b8 = cb * 16 / total + cb / total;
                }
                out[ch] = uint8_t((a8 * (8 - w) + b8 * w) / 8);
            }
            if (punch)
                out[3] = 0;
        }
    return true;
}
