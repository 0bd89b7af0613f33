#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// "Sample Core Bindings", "Sample Light Bindings" and "Sample Camera Bindings" (local IDs from
// 7400): game objects with the scripts of those names, which check the core engine calls, the
// light calls and the camera calls once and log a "core", "light" or "camera" line for each;
// "Sample Media Bindings" after them, whose script builds a textured quad left of the main
// camera's centre and logs a "media" line each frame; "Sample Graphics Bindings"; "Sample
// Compute Bindings" and "Sample Procedural Bindings", whose scripts drive the sample compute
// shader and procedural material and log "compute" and "procedural" lines; and
// "Sample Device Bindings" (local IDs from 8000), whose script checks the device calls on the
// two-screen device of SampleDevice.plist and logs a "device" line for each; and "Sample
// Rendering Api" (local IDs from 8050), whose script builds three quads right of the media quad
// through the rendering calls and logs a "rendering" line for each check.
void AddSampleCoreBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
