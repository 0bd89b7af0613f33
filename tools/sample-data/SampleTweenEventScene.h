#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The tween event sample (the data folder SampleDataTweenEvents): the managers already made in
// mainData are given the UI kit's and the sample's assemblies and one level; the scene holds a
// main camera clearing to (0.2, 0.2, 0.6) and "Sample Tween Events", whose script sets up a named
// path, an instantiated event template and a test panel. Writes mainData, the shared assets and
// the built-in resources.
bool WriteSampleTweenEventScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID);
