#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// "Sample Core Bindings" and "Sample Light Bindings" (local IDs from 7400): game objects with the
// SampleCoreBindings and SampleLightBindings scripts, which check the core engine calls and the
// light calls once and log a "core" or "light" line for each.
void AddSampleCoreBindings(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
