#pragma once

// The internal calls of the managed GUILayoutUtility over the window set: a window's rectangle,
// moving it, and the bounds of all windows. Added to the start-up's registrations once.
void AddGUILayoutUtilityBindingsRegistration();
