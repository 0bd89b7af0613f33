#pragma once

// The internal calls of the managed GUIElement, GUITexture, GUIText and GUILayer: the
// screen-space elements' settings and the hit tests.
void AddGUIElementBindingsRegistration();
