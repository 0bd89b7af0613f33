#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// Adds the first scene's lights (local IDs from 1700): "Sample Directional Light", white,
// intensity 0.5, looking down and forward; "Sample Point Light", warm, range 6, at (2, 2, -2), lighting every layer but the lit cube's.
void AddSampleLights(std::vector<ObjectToWrite>& objects);
