#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The screen overlays of the first scene (local IDs 2600 and on): a GUI layer and a flare layer
// on the main camera, "Sample GUITexture" showing the checker with 8-pixel borders in the lower
// right (pixels 16..112 from the right and bottom edges), and a halo on the point light. The GUI
// texture and "Sample Box" log their mouse messages (the script "SampleMouse").
void AddSampleOverlays(const std::vector<ObjectToWrite>& sharedAssets, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects);
