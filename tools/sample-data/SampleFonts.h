#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The "Kesto" text below the cubes, drawn with the built-in font material (written before with
// the built-in resources, WriteBuiltinResources).
void AddSampleText(std::vector<ObjectToWrite>& objects);
