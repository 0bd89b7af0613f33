#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// Writes the built-in resources file (the default font "Arial.ttf" holding DejaVu Sans found
// through fontconfig, its glyph texture, its material and "Font.shader", the primitive meshes,
// the spot lights' cookie, the GUI skin and the other objects given) into the folder.
bool WriteSampleBuiltinResources(const std::string& folder, const char* sourceFolder,
    const std::vector<TestObjectToWrite>& others = {});
// The file of an installed font whose family fontconfig matches exactly (its Book style), or an
// empty string.
std::string FindSystemFontFile(const std::string& family);
// The "Kesto" text below the cubes, drawn with the built-in font material.
void AddSampleText(std::vector<TestObjectToWrite>& objects);
