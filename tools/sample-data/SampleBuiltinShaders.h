#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The hidden shaders the render loops find by name (depth textures, the pre-pass lighting and
// shadow collection, the depth-and-normals combination, the blit copy), as objects of the built-in
// resources file under their local IDs there; the script mapper among mainData lists them by
// their shader names.
std::vector<TestObjectToWrite> MakeSampleBuiltinShaders(const char* sourceFolder, std::vector<TestObjectToWrite>& mainData);
