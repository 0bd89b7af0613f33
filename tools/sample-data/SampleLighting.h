#pragma once

#include <vector>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

// The scene's lighting (local IDs 4000 and on): linear fog from 12 to 24 units in a blue-grey
// and an ambient colour in the render settings; "Sample Light Probes", one tetrahedron around
// the lit cube with a colour per probe and its four outer cells, named by the lightmap
// settings; the lit cube uses the probes; and "Sample Fogged Cube", the sample material on a
// 1.5-unit cube 16 units ahead of the main camera in its left column.
void AddSampleLighting(std::vector<ObjectToWrite>& objects);

// The values the player's checks compute their colours from.
const ColorRGBA kSampleFogColor(0.6f, 0.7f, 0.8f, 1.0f);
const float kSampleFogStart = 12.0f;
const float kSampleFogEnd = 24.0f;
const ColorRGBA kSampleAmbient(0.3f, 0.2f, 0.1f, 1.0f);
const Vector3f kSampleFoggedCubePosition(-4.8f, 3.9f, 6.0f);
const float kSampleFoggedCubeSize = 1.5f;
