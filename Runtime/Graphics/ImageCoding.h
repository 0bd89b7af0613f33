#pragma once

#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ImageReference;
class Texture2D;

// PNG encoding of images, and PNG or JPEG file images decoded into textures. Images keep their
// bottom row first; the files store the top row first.

// RGB for RGB24 and RGB565 images, RGBA otherwise; false for float images and library errors.
bool ConvertImageToPNGBuffer(const ImageReference& image, dynamic_array<uint8_t>& buffer);
bool ConvertImageToPNGFile(const ImageReference& image, const EngineString& path);

// Why a file image did not decode.
enum ImageDecodeFault
{
    kImageDecoded = 0,
    kImageNotThisFormat,          // not the coder's format
    kImageDamaged,                // cut, missing rows, corrupt data or a library error
    kImageTooLarge,               // a declared side above Texture2D::kMaxTextureSize
    kImageUnsupportedColourSpace, // a JPEG in neither greyscale nor RGB (CMYK, YCCK, ...)
    kImageNoTexture,              // the texture could not be given the image's size
};

// Decodes one file image into the texture's pixels (re-initialising it when the size or format
// differs): RGB24 for JPEG, ARGB32 for PNG. False, logging nothing, for anything undecodable:
// the declared size is checked before the texture is touched, and a JPEG with missing rows or
// corrupt data is refused (the JPEG library prints why). The fault, when asked for, says why.
bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, int size, ImageDecodeFault* fault = nullptr);
bool LoadPNGIntoTexture(Texture2D& texture, const void* data, int size, ImageDecodeFault* fault = nullptr);
// The size a PNG or JPEG file image declares, from its header alone (no pixel is decoded):
// kImageDecoded when it could be decoded at that size as far as the header tells; the size is
// given whenever the header held one (too large ones too).
ImageDecodeFault ReadImageFileSize(const void* data, int size, int* width, int* height);
// JPEG, else PNG, else the 8 x 8 question mark (and false); the result is uploaded.
bool LoadImageIntoTexture(Texture2D& texture, const void* data, int size, bool allowCompression, int markNotReadable);

// The 8 x 8 RGB24 question mark, bottom row first.
const uint8_t* GetErrorImageRGB24();
