#pragma once

#include <cstdint>

// Pixel layouts of texture images and render targets, and their sizes.

enum TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,       // laid out like RGB24
    kTexFormatAlphaLum16 = 9,  // 16-bit single channel
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
};

int GetBytesFromTextureFormat(int format);
// Width x bytes per pixel.
int GetRowBytesFromWidthAndFormat(int width, int format);
// 1-13 and 30-47.
bool IsValidTextureFormat(int format);
// 10-12, 30-36 and 38-47.
bool IsCompressedTextureFormat(int format);
// The GPU-side size of a texture is rounded up to this on each axis.
int GetTextureSizeAllowedMultiple(int format);
// The smallest width and height the software decoder produces for one level.
int GetTextureDecompressionBlockSize(int format);
// The smallest width and height a mip level of the format has: 16 for formats 30 and 31, 8 for
// 32 and 33, 4 for 10-12, 34-36 and 41-47, else 1.
int GetMinimumTextureMipSizeForFormat(int format);
// The largest bytes per pixel of any format; owned images keep that much slack.
inline int GetMaxTextureFormatBytesPerPixel() { return 16; }

// Colour bytes per pixel of a render-texture format; 0 outside the table.
int GetRenderTextureColorBytesPerPixel(int format);
// Depth as a texture or a shadow map.
bool IsDepthRTFormat(int format);
// Formats sampled with point filtering unless half floats filter linearly.
bool IsUnfilterableRTFormat(int format);
// Bytes of a render texture's colour and depth buffers, in 64 bits. Dimension 3 is a volume,
// 4 a cube; depth format 0 none, 1 16-bit, 2 24-bit with stencil.
int64_t GetRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
    int dimension, bool mipmap);
