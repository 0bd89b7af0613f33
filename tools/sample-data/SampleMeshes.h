#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// Adds the sample meshes (local IDs from 1000) to the first scene's objects: "Sample Cube",
// 24 vertices with normals and uv, 36 indices in one sub-mesh; "Sample Quad", a unit square
// facing -z, 4 vertices and 6 indices; and to the shared assets kSampleStoredCubeName, the cube
// again, not readable.
extern const char* const kSampleStoredCubeName;
void AddSampleMeshes(std::vector<ObjectToWrite>& objects, std::vector<ObjectToWrite>& sharedAssets);
