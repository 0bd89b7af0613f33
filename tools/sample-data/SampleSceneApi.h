#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The scene-API sample (local IDs 9700 and on): "Sample Scene Api" running its script, the
// grab quad left of the line's start (a 0.4 quad at (-2.4, -2.52, 0) drawn with
// "Sample/Grab Invert"), "Sample Trail" (a trail without a mesh the script moves along y -0.3
// from x -2.85) and the particle pair "Sample Simulated Particles" far out of view with its child
// "Sample Simulated Particles Child", emitting 10 and 20 a second.
void AddSampleSceneApi(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
