#pragma once

#include <cstdint>
#include "Runtime/Math/Rect.h"

// The internal calls of the managed Font: fonts made by scripts, the default material, the
// names of a dynamic font, the character table and character queries.
void AddFontBindingsRegistration();

// KestoEngine.CharacterInfo: the font's character record without its last-used frame.
struct ScriptingCharacterInfo
{
    int32_t index;
    Rectf uv;
    Rectf vert;
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};
static_assert(sizeof(ScriptingCharacterInfo) == 52, "CharacterInfo");
