#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The culling sample objects (local IDs from 4400): the six-pass sky of the render settings,
// eight dynamically batched cubes and two statically batched ones in the bottom strip, a LOD
// group showing its level 1 and a wall with a closed portal hiding a cube in the right strip,
// a ground slab with a projector's pattern; the scene settings' visibility data; dynamic
// batching switched on.
void AddSampleOcclusion(std::vector<ObjectToWrite>& objects);
