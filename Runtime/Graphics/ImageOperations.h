#pragma once

#include <cstdint>

struct ImageReference;

// Level and chain sizes (computed in 64 bits), mip-map generation and block copies.

// 1 + the largest floor(log2) of the sides, a side of 0 counting as -1.
int CalculateMipMapCount3D(int width, int height, int depth);
// Bytes of one level.
int64_t CalculateImageSize(int width, int height, int format);
// Bytes of the first levelCount levels.
int64_t CalculateMipMapsSize(int width, int height, int format, int levelCount);
// Bytes of the whole chain.
int64_t CalculateImageMipMapSize(int width, int height, int format);
// Bytes of one 4 x 4 block of a block-compressed format: 8 or 16 (16 for formats without blocks).
int GetCompressedBlockBytes(int format);

// Fills levels 1 and up from level 0 (levels packed one after another, each of
// bytes per pixel x width x height x depth); volumes average pairs of slices.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, int format);
// Copies the block rows of a compressed level into a level of another size; clearRest zeroes the
// remainder of the destination. Rows and blocks beyond the destination are left out.
void BlitCopyCompressedImage(int format, const uint8_t* src, int srcWidth, int srcHeight, uint8_t* dst, int dstWidth,
    int dstHeight, bool clearRest);
// Widens DXT1 blocks to DXT5 with an opaque alpha block.
void ConvertDXT1ToDXT5(const uint8_t* src, int width, int height, uint8_t* dst, int dstWidth);
// Repeats the last used column and row over the rest of the image.
void PadImageBorder(ImageReference& image, int usedWidth, int usedHeight);
