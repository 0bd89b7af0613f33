#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// Gives "Sample Object" the sample cube and material, and adds three more cubes: one scaled
// (2, 1, 1), one whose renderer is disabled and one behind the main camera.
void AddSampleSceneObjects(std::vector<TestObjectToWrite>& objects);
