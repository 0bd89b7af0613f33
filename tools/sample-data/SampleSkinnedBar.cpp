#include "tools/sample-data/SampleSkinning.h"

#include <cmath>

const char* const kSampleSkinnedBarName = "Sample Skinned Bar";
const char* const kSampleSkinnedBarOutOfViewName = "Sample Skinned Bar Out Of View";
const char* const kSampleLineName = "Sample Line";
// In the free strip at the left of the main camera's view, below the terrain and above the
// third camera's corner, nearer than the fog's start.
const Vector3f kSampleBarPosition(-3.45f, -2.75f, 0.0f);

namespace
{
// Corners of a ring in (x, z), going round the bar.
const float kCorners[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } };
}

float SampleBarUpperWeight(int ring)
{
    static const float kWeights[kSampleBarRings] = { 0, 0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1 };
    return ring >= 0 && ring < kSampleBarRings ? kWeights[ring] : 0.0f;
}

Vector3f SampleBarVertex(int ring, int corner)
{
    return Vector3f(kCorners[corner][0], 0.5f * float(ring), kCorners[corner][1]);
}

Vector3f SampleBarSkinnedWorldPosition(int ring, int corner, float bendDegrees)
{
    const Vector3f v = SampleBarVertex(ring, corner);
    // Bone 0 keeps the vertex; bone 1 turns it about its own origin at (0, 2, 0).
    const float angle = -bendDegrees * 3.14159265f / 180.0f;
    const float x = v.x, y = v.y - 2.0f;
    const Vector3f turned(x * std::cos(angle) - y * std::sin(angle), 2.0f + x * std::sin(angle) + y * std::cos(angle), v.z);
    const float upper = SampleBarUpperWeight(ring);
    const Vector3f local = v * (1.0f - upper) + turned * upper;
    return kSampleBarPosition + local * kSampleBarScale;
}

