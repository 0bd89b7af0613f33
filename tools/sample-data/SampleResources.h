#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The resource manager's entries of the sample: every sample shader under
// "sample/shaders/<name>", and the first one also under "sample/shadersold/<name>", a path that a
// folder query for "sample/shaders" must not find.
void AddSampleResources(std::vector<ObjectToWrite>& objects);
