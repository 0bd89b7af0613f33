#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The navigation corner of the first scene (local IDs from 2750): "Sample NavMesh", a flat floor
// of 8 x 2 unit cells from (-4, 0, -1) to (4, 0, 1), at the height of the physics floor's top,
// named by the scene's navigation settings; and "Sample Capsule", a capsule-sized agent without a renderer or collider at
// (-3, 0, 0) with a navigation agent and the SampleNavigation script, which sends it to (3, 0, 0).
void AddSampleNavigation(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
