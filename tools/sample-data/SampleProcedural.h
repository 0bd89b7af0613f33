#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The procedural quad (local IDs 2400 and on): "Sample Substance Archive" holding the sample
// package, "Sample Procedural Checker" (its checker output, RAW, 64 x 64) and "Sample Procedural
// Material" (generated at load) on the shader "Sample/Unlit Texture", and "Sample Procedural
// Quad" centred at (-2.8, 4.2, 0), 1.2 units wide.
void AddSampleProcedural(std::vector<ObjectToWrite>& objects);
