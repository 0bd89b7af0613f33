#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// The UI sample scene (the data folder SampleDataUI): the global and scene managers already made
// in mainData are given the UI kit's assemblies, one level and the UI shaders; the scene holds a
// main camera clearing to (0.2, 0.2, 0.6), an orthographic "UI Camera" (depth 1, depth-only clear,
// one unit a pixel) that sees only kSampleUILayer, and "Sample UI", whose script builds the
// widgets in its Start, with the UI languages of SampleUILanguages.h. Writes mainData, the shared assets and the built-in resources.
const int kSampleUILayer = 8;
bool WriteSampleUIScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID);
// A page of the UI sample (the data folders SampleDataUI<Page>): the same managers, shaders,
// cameras and textures, and one object "Sample UI Page" whose script SampleUIPage<Page> builds
// the page.
bool WriteSampleUIPage(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID, const std::string& page);
