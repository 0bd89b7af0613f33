#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// "Sample Core Bindings", "Sample Light Bindings" and "Sample Camera Bindings" (local IDs from
// 7400): game objects with the scripts of those names, which check the core engine calls, the
// light calls and the camera calls once and log a "core", "light" or "camera" line for each.
void AddSampleCoreBindings(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
