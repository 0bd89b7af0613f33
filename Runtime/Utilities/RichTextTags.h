#pragma once

#include <cstdint>
#include "Runtime/Utilities/TextFormat.h"
#include "Runtime/Utilities/dynamic_array.h"

// Appends one record per tag of the text; the list is emptied when the tags do not nest.
void ParseRichTextTags(const uint16_t* text, int length, dynamic_array<TextFormatChange>& formats);
