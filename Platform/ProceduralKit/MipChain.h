#pragma once

#include <cstddef>
#include <cstdint>

// Level sizes of computed outputs and the box filter that builds their levels.
namespace ProceduralMipChain
{
    // 1 + floor(log2) of the larger side.
    int FullChainCount(int width, int height);
    // Bytes of level i of a width x height texture; sides stop at 1 (PVRTC levels at 8 x 8).
    size_t LevelBytes(int width, int height, int format, int level);
    // Bytes of the first levelCount levels.
    size_t ChainBytes(int width, int height, int format, int levelCount);
    // Averages 2 x 2 texels (pairs once a side is 1) of an RGBA8 level into the next one.
    void HalveRGBA8(const uint8_t* src, int width, int height, uint8_t* dst);
}
