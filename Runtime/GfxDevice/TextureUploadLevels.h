#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

// What the OpenGL ES devices share when they turn a stored texture level into the bytes GL
// takes: one scratch block per upload, the per-family decompression warning and the level
// preparation (decoded, converted through the blitter, or the source itself).

struct TextureUploadScratch
{
    dynamic_array<uint8_t> bytes = dynamic_array<uint8_t>(kMemGfxDevice);
    uint8_t* Get(size_t size)
    {
        if (bytes.size() < size)
            bytes.resize_uninitialized(size);
        return bytes.data();
    }
};

// "WARNING: ... texture format is not supported, decompressing texture\n" for the compressed
// families that have one, else null.
const char* GetTextureDecompressionWarning(int format);

// The level in the upload format: decompressed into RGBA32 (an undecodable level becomes one
// opaque colour, logged once per upload), converted when the formats differ, or the source.
const uint8_t* PrepareTextureUploadLevel(int sourceFormat, int uploadFormat, bool decompress, const uint8_t* source,
    int64_t sourceBytes, int width, int height, int level, TextureUploadScratch& scratch, bool& loggedUndecodable);
