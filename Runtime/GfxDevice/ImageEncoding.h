#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

// Images are tightly packed rows, first row at the bottom (as read back from a frame buffer).

// Byte size of a width x height image, computed in 64 bits; false when a side is negative or
// the image is larger than kMaxImageBytes (1 GiB).
const uint64_t kMaxImageBytes = uint64_t(1) << 30;
bool ComputeImageByteSize(int64_t width, int64_t height, int bytesPerPixel, size_t& bytes);

// RGBA32 to RGB24 (alpha dropped).
bool ReformatRGBA32ToRGB24(const uint8_t* rgba32, int width, int height, dynamic_array<uint8_t>& rgb24);

// PNG of an RGB24 image, written top row first.
bool EncodePNG(const uint8_t* rgb24, int width, int height, dynamic_array<uint8_t>& png);
