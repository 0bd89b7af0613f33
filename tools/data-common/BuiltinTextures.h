#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/dynamic_array.h"

// The built-in textures the engine draws with, under the local IDs and names the built-in
// resource table lists, all made here:
// - "Soft.psd" (10001), the spot lights' default cookie, an Alpha8 disc of 64 x 64, full in its
//   middle and fading to nothing at its rim as a fixed-function spot of 30 degrees fades;
// - "EscToExit_back.png" (10401), a dark translucent rounded panel, and "EscToExit_text.png"
//   (10402), "Press Esc to exit" in white on transparent, printed from the font bytes given with
//   the data tool's font baker and centred on a texture of the panel's size;
// - "WarningSign.psd" (10411), a yellow warning triangle with a black "!" on transparent.
// Each RGBA32 one is readable. A texture that cannot be made is left out.
void AddBuiltinTextures(std::vector<ObjectToWrite>& objects, const dynamic_array<uint8_t>& fontBytes);

// "Soft.psd" alone, the same texture every call of a process (left out when it cannot be made).
void AddBuiltinSoftCookie(std::vector<ObjectToWrite>& objects);

