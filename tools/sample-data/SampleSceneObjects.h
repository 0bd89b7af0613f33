#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// Gives "Sample Object" the sample cube and material, and adds three more cubes: one scaled
// (2, 1, 1), one whose renderer is disabled and one behind the main camera; and the sample quad
// with "Transparent Tint Material" in front of the scaled cube (local IDs from 1800).
void AddSampleSceneObjects(std::vector<TestObjectToWrite>& objects);
