#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// The physics corner of the first scene (local IDs from 2100), in the upper left quarter of the
// main camera's view: "Sample Floor", a static box collider whose top is at y = 0, and "Sample
// Box", a 1 m cube with a rigid body, a box collider, the sample cube's renderer and the
// SampleFallingBox script, 0.05 above the floor.
void AddSamplePhysics(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
