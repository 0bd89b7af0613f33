#pragma once

// The internal calls of the managed GUIStyle that draw and measure over the GUI state: drawing
// by flags or by control ID, the text cursor and selection, measurement, the line height, the
// cursor's flash offset and the default font. The style's records are GUIStyleBindings'. Added
// to the start-up's registrations once.
#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"

// The argument records scripts pass by reference; the flags are 32-bit, non-zero is true.
struct ScriptingDrawArguments
{
    void* target;
    Rectf position;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
};
static_assert(sizeof(ScriptingDrawArguments) == 40, "a pointer, a rectangle and four flags");

struct ScriptingDrawWithTextSelectionArguments
{
    void* target;
    Rectf position;
    int32_t firstPos;
    int32_t lastPos;
    ColorRGBA cursorColor;
    ColorRGBA selectionColor;
    int32_t isHover;
    int32_t isActive;
    int32_t on;
    int32_t hasKeyboardFocus;
    int32_t drawSelectionAsComposition;
};
static_assert(sizeof(ScriptingDrawWithTextSelectionArguments) == 88, "a pointer, a rectangle, two indexes, two colours and five flags");

void AddGUIStyleDrawBindingsRegistration();
