#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/dynamic_array.h"

class Font;
namespace Kesto { class Material; }

// The built-in font's size in pixels.
enum { kBuiltinFontSize = 32 };

// Writes the built-in resources file "kesto default resources" into the folder: the default font
// "Arial.ttf" holding DejaVu Sans found through fontconfig, its glyph texture, its material and
// "Font.shader", the primitive meshes (BuiltinMeshes.h), the built-in textures
// (BuiltinTextures.h), the GUI skin (BuiltinGUISkin.h) and the other objects given (the built-in
// shaders, BuiltinShaders.h). False, with the reason on standard error, when it cannot.
bool WriteBuiltinResources(const std::string& folder, const std::vector<ObjectToWrite>& others = {});

// The default font and its material once the file was written; null before.
Font* GetDefaultFontAsset();
Kesto::Material* GetDefaultFontMaterial();

// The face's ascent and line height at the pixel size, and the advance of the text, from FreeType.
bool MeasureFontFace(const dynamic_array<uint8_t>& bytes, int pixelSize, const char* text, float& ascent, float& lineHeight,
    float& textWidth);
