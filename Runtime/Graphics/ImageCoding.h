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

// Decodes one file image into the texture's pixels (re-initialising it when the size or format
// differs): RGB24 for JPEG, ARGB32 for PNG. False, logging nothing, for anything undecodable.
bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, int size);
bool LoadPNGIntoTexture(Texture2D& texture, const void* data, int size);
// JPEG, else PNG, else the 8 x 8 question mark (and false); the result is uploaded.
bool LoadImageIntoTexture(Texture2D& texture, const void* data, int size, bool allowCompression, int markNotReadable);

// The 8 x 8 RGB24 question mark, bottom row first.
const uint8_t* GetErrorImageRGB24();
