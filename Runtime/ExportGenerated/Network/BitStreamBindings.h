#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class StatePacker;

// The managed BitStream over a state packer: its internal calls, and the wrappers the engine
// hands to scripts for the length of one callback.

// Adds the registration of the internal calls (before the runtime starts; once).
void AddBitStreamBindingsRegistration();

// A new managed stream whose native side is the packer; null without the managed class.
ScriptingObjectPtr CreateScriptingBitStream(StatePacker& packer);
// Takes the native side away again: every later call on the stream raises a null reference.
void DetachScriptingBitStream(ScriptingObjectPtr stream);
