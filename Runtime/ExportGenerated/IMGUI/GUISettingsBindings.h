#pragma once

// The internal call of the managed GUISettings: the text cursor's flash speed. Added to the
// start-up's registrations once.
void AddGUISettingsBindingsRegistration();
