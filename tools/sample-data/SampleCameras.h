#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The first scene's cameras (local IDs from 1500): "Main Camera", solid clear (0.2, 0.6, 0.4)
// over the whole screen at (0, 0, -10) looking along +z; "Second Camera" at depth 1, solid clear
// (0.8, 0.4, 0.2) in the upper right quarter (0.5, 0.5, 0.5, 0.5).
void AddSampleCameras(std::vector<ObjectToWrite>& objects);
