#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The terrain of the first scene (local IDs 6400 to 6799), in the main view's left column
// (x 0-140, y 360-540): "Sample Terrain Data", 129 x 129 heights over 16 x 8 x 14 units, a
// slope rising away from the camera with a hill on it, and two splat layers, grass on the
// near half and rock on the far half; "Sample Terrain", its terrain collider at
// (-26, -2, 22), whose scripts set a fixed frame rate and flatten the 8 x 8 samples of the
// far right corner (x -10.875 to -10, z 35.23 to 36) to the height of the first of them before
// the first frame is drawn; grass in a small patch, a forest of a
// sample tree prefab (meshes near, billboards far), a directional wind zone; drawn by the
// built-in terrain shaders.
void AddSampleTerrain(std::vector<ObjectToWrite>& objects, MonoManager* scripting);
