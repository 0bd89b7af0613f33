#pragma once

#include <cstddef>

// The internal calls of the managed LODGroup: the reference point and size, the levels set from
// scripts (at most eight), enabling and forcing a level.
void AddLODGroupBindingsRegistration();

// The offsets of the managed LOD element's fields and its size, as the runtime lays it out (the
// renderer array is a reference, pointer-wide); zero until the engine assembly is loaded.
struct ScriptingLODLayout
{
    size_t size = 0;
    size_t heightOffset = 0;
    size_t renderersOffset = 0;
};
ScriptingLODLayout GetScriptingLODLayout();
