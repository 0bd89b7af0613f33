#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The built-in textures the engine draws with, under the local IDs and names the built-in
// resource table lists: "Soft.psd" (10001), the spot lights' default cookie, an Alpha8 disc of
// 64 x 64 fading from full in its middle to nothing at its rim.
void AddSampleBuiltinTextures(std::vector<TestObjectToWrite>& objects);
