#pragma once

#include <cstddef>
#include <cstdint>

// A simple PVRTC 4 bpp encoder: each 4 x 4 block stores the average of its texels as both colours
// with modulation 0, so a decoder blends the block colours bilinearly. Sides are powers of two;
// levels under 8 x 8 fill the 2 x 2 block minimum by repeating the texels.
namespace ProceduralPVRTC
{
    // Writes the level's blocks (max(w, 8) x max(h, 8) / 2 bytes) from width x height RGBA8 texels.
    void EncodeLevel4bpp(const uint8_t* rgba, int width, int height, uint8_t* blocks);
    // The 16-bit colour word of an average texel, opaque or with alpha; exposed for tests.
    uint16_t ColorA(const uint8_t rgba[4]);
    uint16_t ColorB(const uint8_t rgba[4]);
}
