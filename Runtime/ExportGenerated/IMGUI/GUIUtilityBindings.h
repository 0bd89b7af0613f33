#pragma once

// The internal calls of the managed GUIUtility (control IDs, the hot and keyboard controls, the
// built-in skin, the copy buffer, the pass flags) and GUIClip (the clip stack and the GUI matrix
// of the current pass). Added to the start-up's registrations once.
void AddGUIUtilityBindingsRegistration();
