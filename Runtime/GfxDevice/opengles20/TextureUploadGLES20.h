#pragma once

#include <cstdint>

// How the OpenGL ES 2.0 device uploads each texture format.
struct TextureUploadFormatGLES20
{
    int glFormat;       // above 0 when the format has a GL upload
    int glSRGBFormat;
    int glType;
    int fallback;       // the format a device without support gets (decompressed or converted)
};

const TextureUploadFormatGLES20& GetTextureUploadFormatGLES20(int format);
// The format actually uploaded for a source format; compressed formats the device lacks are
// decompressed into their fallback (a warning on the console per family).
int ChooseUploadFormat(int format, bool& compressed, bool& decompress);
// Bytes glCompressedTexImage2D takes for one level; 0 for formats without a compressed upload.
int GetCompressedUploadLevelSize(int format, int width, int height);
