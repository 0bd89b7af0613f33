#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

// One rich-text format: the top of a layout's format stack.
struct TextFormat
{
    int style = 0;                              // FontStyle bits: 1 bold, 2 italic
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;                               // 0: the font's own size
    int material = 0;
    Rectf imageRect = Rectf(0, 0, 1, 1);        // texture coordinates of an inline image
};

enum TextFormatFlags
{
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatImage = 32,
    kFormatPop = 0x8000
};

// One tag of a text: where it starts, how many code units it covers and what it sets.
struct TextFormatChange
{
    int startPosition = 0;
    int skipCharacters = 0;
    TextFormat format;
    int flags = 0;
};
