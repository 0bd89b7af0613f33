#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The layer of the lit cube; the sample point light leaves it out.
const int kSampleLitLayer = 8;

// The lit, textured cube of the second camera's view (local IDs 2300 and on): the shader
// "Sample/Lit Checker", "Sample Lit Material" sampling "Sample Checker" of the shared assets
// (moved so that a face's centre falls inside a dark square), and "Sample Lit Cube" at
// (1.5, 1.5, 0) on the layer the point light leaves out.
void AddSampleLitCube(const std::vector<ObjectToWrite>& sharedAssets,
    std::vector<ObjectToWrite>& objects);
