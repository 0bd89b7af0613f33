#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The UI sample's bitmap font in its main data: DejaVu Sans (found through fontconfig) baked by the
// data tool's baker at 14 pixels (a line of 16), printable ASCII, reached by scripts through the resource manager
// as "ui/sample glyphs" (the glyph texture: white, coverage in alpha) and "ui/sample glyph table"
// (a text asset: the baked table's lines, BakedFontTableText). SampleBakedFont.cs makes the UI
// kit's font of the two.
bool AddSampleUIGlyphs(std::vector<ObjectToWrite>& mainData, int32_t& localID);
