#pragma once

#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"

// A CombineInstance as scripts hold it: the mesh's instance ID, the sub-mesh and the matrix.
struct ScriptingCombineInstance
{
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptingCombineInstance) == 72, "CombineInstance crosses as 72 bytes");

// The internal calls of the managed Mesh, MeshFilter and CombineInstance. Added to the
// start-up's registrations once.
void AddMeshBindingsRegistration();
