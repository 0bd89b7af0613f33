#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

// Images are tightly packed rows, first row at the bottom (as read back from a frame buffer).

// The largest image the encoder and the screenshot writer take (1 GiB).
const uint64_t kMaxImageBytes = uint64_t(1) << 30;

// PNG of an RGB24 image, written top row first.
bool EncodePNG(const uint8_t* rgb24, int width, int height, dynamic_array<uint8_t>& png);
