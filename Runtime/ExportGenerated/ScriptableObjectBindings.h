#pragma once

// The internal calls of the managed ScriptableObject: creation by class name or type, binding of
// instances made with new, and SetDirty.
bool RegisterScriptableObjectBindings();
