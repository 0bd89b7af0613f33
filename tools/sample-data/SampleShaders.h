#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class Shader;

// The sample shaders (local IDs 1200 and on) and the script mapper's list of every sample shader,
// the given ones included. The script mapper is the manager of that class among the objects.
void AddSampleShaders(const char* sourceFolder, const std::vector<Shader*>& existing, std::vector<TestObjectToWrite>& objects);
