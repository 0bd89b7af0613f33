#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

#include "Runtime/Utilities/dynamic_array.h"

// The file of an installed font whose family fontconfig matches exactly (its Book style), or an
// empty string.
std::string FindSystemFontFile(const std::string& family);
// The file of DejaVu Sans (Book) that fontconfig lists, or "" when it lists none.
std::string FindSampleFontFile();
// The whole file; false when it cannot be read or is empty.
bool ReadSampleFontBytes(const std::string& path, dynamic_array<uint8_t>& bytes);

// Writes the built-in resources file (the default font "Arial.ttf" holding DejaVu Sans found
// through fontconfig, its glyph texture, its material and "Font.shader", the primitive meshes,
// the built-in textures (SampleBuiltinTextures.h), the GUI skin and the other objects given) into the folder.
bool WriteSampleBuiltinResources(const std::string& folder, const char* sourceFolder,
    const std::vector<TestObjectToWrite>& others = {});
// The "Kesto" text below the cubes, drawn with the built-in font material.
void AddSampleText(std::vector<TestObjectToWrite>& objects);
