#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The sample textures of the first scene's shared assets (local IDs 1100 and up): a 64 x 64
// RGBA32 checker with its mip chain and a 32 x 32 PVRTC texture.
void AddSampleTextures(std::vector<ObjectToWrite>& sharedAssets);
