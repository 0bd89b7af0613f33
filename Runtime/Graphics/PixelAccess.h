#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"

struct ImageReference;

// Reading and writing single pixels and rectangles of an image as colours. Images are addressed
// by (pixels, width, height, format) with rows of width x bytes per pixel; out-of-range
// coordinates wrap by the texture's wrap flag (1 clamps, 0 repeats).

// Writable formats: Alpha8 (alpha only), RGB24, RGBA32 and ARGB32.
void SetImagePixel(ImageReference& image, int x, int y, int wrapClamp, const ColorRGBA& color);
// Readable formats: Alpha8, RGB24, RGBA32, ARGB32, BGRA32 and DXT1/3/5; others give white.
void GetImagePixel(ColorRGBA32& out, const uint8_t* pixels, int width, int height, int format, int wrapClamp, int x,
    int y);
// Bilinear between the four pixels at (u x width, v x height) and to its right and above.
void GetImagePixelBilinear(ColorRGBA& out, const uint8_t* pixels, int width, int height, int format, int wrapClamp,
    float u, float v);
// Row-major rectangles: element j x blockWidth + i is pixel (x + i, y + j).
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
    int blockHeight, ColorRGBA* out);
bool SetImagePixelBlock(uint8_t* pixels, int width, int height, int format, int x, int y, int blockWidth,
    int blockHeight, int arraySize, const ColorRGBA* colors);

// A coordinate outside 0..size - 1 clamped or repeated.
int WrapPixelCoordinate(int c, int size, int wrapClamp);
