#pragma once

#include <cstddef>
#include <cstdint>

// PVRTC 1 levels at 2 or 4 bits per pixel into width x height RGBA32 pixels, rows width x 4
// bytes apart. Sides must be powers of two; the source must hold the whole block grid.
bool DecodePVRTCLevel(const uint8_t* src, size_t srcSize, int width, int height, bool twoBitsPerPixel, uint8_t* dst);
