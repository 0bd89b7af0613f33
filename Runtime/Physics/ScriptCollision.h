#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

struct Collision;

// The script-side Collision of a collision message, seen from the side being delivered to.
ScriptingObjectPtr CreateScriptCollision(const Collision& collision);
// Makes the scripting bridge build collisions with it.
void InstallScriptCollisionService();
