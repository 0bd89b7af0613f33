#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The UI sample's textures in its main data, reached by scripts through the resource manager:
// "ui/sample atlas", a 128 x 128 RGBA32 texture of coloured cells the sample's sprite atlas
// describes, and "ui/sample checker", the sample checker (SampleTextures.h).
bool AddSampleUIAtlas(std::vector<ObjectToWrite>& mainData, int32_t& localID);
