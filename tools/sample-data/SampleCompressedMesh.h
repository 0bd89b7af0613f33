#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

// "Sample Compressed Grid": a 16 x 16 grid of vertices with normals, tangents, uv0 and uv1 on
// a gently waving tilted plane, stored with mesh compression 2 and usage flags 4 (its collision
// triangle mesh is cooked while it loads). Nothing draws it.
extern const char* const kSampleCompressedGridName;
const int kSampleGridSide = 16;

struct SampleGridArrays
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector4f> tangents;
    std::vector<Vector2f> uv0;
    std::vector<Vector2f> uv1;
    std::vector<uint16_t> indices;
};

// The arrays the writer stores (the player's checks compare against them).
SampleGridArrays MakeSampleGridArrays();

// Adds the grid at local ID 4800 to the first scene's objects.
void AddSampleCompressedMesh(std::vector<ObjectToWrite>& objects);
