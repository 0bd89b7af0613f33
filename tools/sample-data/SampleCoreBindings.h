#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// "Sample Core Bindings" (local IDs from 7400): a game object with the SampleCoreBindings script,
// which checks the core engine calls once and logs a "core" line for each.
void AddSampleCoreBindings(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
