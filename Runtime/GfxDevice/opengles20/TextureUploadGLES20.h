#pragma once

#include <cstdint>

struct ImageReference;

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
// Reads a rectangle of the bound framebuffer into the image at (destX, destY), for both OpenGL ES
// devices: straight into the image when the driver's preferred read format is directFormat and
// directType and the rows match, else through an RGBA32 copy and the blitter. False for image
// formats it cannot take, and false, with the image left as it was, when the read fails.
bool ReadbackImageGLES(ImageReference& image, int left, int bottom, int width, int height, int destX, int destY,
    int directFormat, int directType);
// glReadPixels of the bound framebuffer into pixels, for both OpenGL ES devices: true when GL took
// the read; otherwise (an incomplete framebuffer, a bad size) the error is logged and false.
bool ReadFramebufferPixelsGLES(int left, int bottom, int width, int height, unsigned format, unsigned type, void* pixels);
