#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The screen overlays of the first scene (local IDs 2600 and on): a GUI layer and a flare layer
// on the main camera, "Sample GUITexture" showing the checker with 8-pixel borders in the lower
// left (pixels 16..112 from the left and bottom edges), and a halo on the point light.
void AddSampleOverlays(const std::vector<TestObjectToWrite>& sharedAssets, std::vector<TestObjectToWrite>& objects);
