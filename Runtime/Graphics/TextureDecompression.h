#pragma once

#include <cstddef>
#include <cstdint>

// Decodes one level of a compressed texture into RGBA32 pixels (r, g, b, a bytes).
//
// The destination holds dstWidth x dstHeight pixels; it must be at least the level's size.
// PVRTC writes width x height pixels with rows width x 4 bytes apart; the 4 x 4 block formats
// (DXT1/3/5, ETC1, ETC2, EAC) write dstWidth x dstHeight with rows dstWidth x 4 bytes apart,
// leaving out the texels of blocks past the destination. Every source read stays inside
// srcSize bytes. Returns false, writing nothing, for formats without a decoder (ATC and the
// reserved values), bad sizes, or a source too short for the level.
bool DecompressNativeTextureFormat(int format, int width, int height, int mipLevel, const uint8_t* src,
    size_t srcSize, int dstWidth, int dstHeight, uint8_t* dst);

// Whether the format has a software decoder.
bool CanDecompressNativeTextureFormat(int format);

// What callers put into a level that cannot be decoded: opaque magenta.
void FillUndecodableLevel(uint8_t* rgba32, int width, int height);

// Decodes one level into exactly width x height RGBA32 pixels with rows width x 4 bytes apart,
// whatever rows the family's decoder writes. False, writing nothing, as above.
bool DecompressNativeTextureFormatTight(int format, int width, int height, int mipLevel, const uint8_t* src,
    size_t srcSize, uint8_t* dst);
