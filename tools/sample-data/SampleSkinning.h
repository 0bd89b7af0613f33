#pragma once

#include <vector>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

class Matrix4x4f;

// "Sample Skinned Bar": a 1 x 1 x 4 box along +y in 8 segments, skinned to two bones (the lower
// half to "Sample Bar Bone 0", the upper half to "Sample Bar Bone 1", the rings at 1.5, 2 and
// 2.5 blended 3:1, 1:1 and 1:3), its renderer's object at kSampleBarPosition scaled by 0.5. Bone
// 1 sits at the middle (local (0, 2, 0) under bone 0) turned 45 degrees about -z, so the upper
// half leans to the right. A second renderer of the same mesh lies behind the main camera.
// "Sample Line": a world-space line of three points with start and end widths and colours.
extern const char* const kSampleSkinnedBarName;
extern const char* const kSampleSkinnedBarOutOfViewName;
extern const char* const kSampleLineName;
extern const Vector3f kSampleBarPosition;
const float kSampleBarScale = 0.5f;
const float kSampleBarBendDegrees = 45.0f;
const int kSampleBarRings = 9;

// The weight of bone 1 at a ring (bone 0 has the rest).
float SampleBarUpperWeight(int ring);
// The mesh vertex of corner `corner` (0..3) of ring `ring`, and the world position the skinning
// gives it with bone 1 turned by `bendDegrees` about -z.
Vector3f SampleBarVertex(int ring, int corner);
Vector3f SampleBarSkinnedWorldPosition(int ring, int corner, float bendDegrees);

// Adds the bar, its bones, the out-of-view copy, and the line (local IDs from 5200).
void AddSampleSkinning(std::vector<ObjectToWrite>& objects);
