#pragma once

#include <cstdint>
#include <string>
#include "Runtime/Utilities/dynamic_array.h"

// The file of an installed font whose family fontconfig matches exactly (its Book style), or an
// empty string.
std::string FindSystemFontFile(const std::string& family);
// The file of the built-in font's face, DejaVu Sans (Book), that fontconfig lists, or "" when it
// lists none.
std::string FindBuiltinFontFile();
// The whole file; false when it cannot be read or is empty.
bool ReadFontFileBytes(const std::string& path, dynamic_array<uint8_t>& bytes);
