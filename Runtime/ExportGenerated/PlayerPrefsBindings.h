#pragma once

// The internal calls of the managed PlayerPrefs, over the engine's player preferences (the store
// that the device layer registers, shared with the engine's own settings).
bool RegisterPlayerPrefsBindings();
