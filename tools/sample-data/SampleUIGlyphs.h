#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The UI sample's glyph texture in its main data, reached by scripts through the resource
// manager as "ui/sample glyphs": 64 x 64 RGBA32, clear, with one solid white block of 6 x 7
// pixels in each 8 x 8 cell (cell i at column i % 8, row i / 8 from the top left), so that a
// glyph's pixel is the colour its label draws it in. SampleUILabels.cs gives the cells their
// characters.
bool AddSampleUIGlyphs(std::vector<TestObjectToWrite>& mainData, int32_t& localID);
