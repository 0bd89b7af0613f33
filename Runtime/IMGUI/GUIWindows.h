#pragma once

// The window passes: scripts declare windows during OnGUI; the GUI manager runs them at its
// chosen point of each pass, routing an event to one window, laying out every window, or
// drawing them back to front, with the one modal window over all.
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GUIState;
class GUIWindowSet;
struct GUIContent;
struct GUIWindow;

// Declares a window for this frame and returns its rectangle (kept when the user dragged it).
// The function, style and skin are pinned until the end of the pass.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, MonoObject* function, const GUIContent& title, MonoObject* style,
    MonoObject* skin, bool forceRect, bool modal);
// Inside a window's callback: lets the mouse drag the window by the area.
void DragWindow(GUIState& state, const Rectf& dragRect);

void BeginWindows(GUIState& state, bool setUpClip, bool ignoreModal);
void EndWindows(GUIState& state, bool ignoreModal);
// The modal window over everything on repaint.
void DrawModalWindow(GUIState& state);
// Frees the managed handles every window holds for this pass.
void ReleaseWindowHandles(GUIWindowSet* windows);

// The managed call that runs a window's function; the default calls GUI.CallWindowDelegate
// with (function, id, skin, force rect, width, height, style).
typedef void (*GUIWindowCallback)(GUIWindow& window);
void SetGUIWindowCallback(GUIWindowCallback callback);
