#pragma once

// The controls drawn natively: button, toggle and label. Each reads the current event as its
// control sees it and draws on repaint.
#include "Runtime/Math/Rect.h"

class GUIState;
class GUIStyle;
struct GUIContent;

enum { kGUIButtonHint = 2001146706 };

// True when the button was clicked (released inside) or pressed with the space key.
bool DoButton(GUIState& state, const Rectf& position, const GUIContent& content, GUIStyle& style);
// The toggle's new value.
bool DoToggle(GUIState& state, const Rectf& position, int controlID, bool value, const GUIContent& content, GUIStyle& style);
void DoLabel(GUIState& state, const Rectf& position, const GUIContent& content, GUIStyle& style);
