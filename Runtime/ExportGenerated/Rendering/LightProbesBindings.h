#pragma once

#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

// The internal calls of the managed LightProbes, LightmapSettings, GeometryUtility and
// StaticBatchingUtility: baked probe data, the scene's lightmaps, frustum planes and the
// combining of static batches.
void AddLightProbesBindingsRegistration();

// KestoEngine.MeshSubsetCombineUtility+MeshInstance.
struct ScriptingMeshInstance
{
    int32_t meshInstanceID;
    Matrix4x4f transform;
    Vector4f lightmapTilingOffset;
};
static_assert(sizeof(ScriptingMeshInstance) == 84, "MeshInstance");

// KestoEngine.MeshSubsetCombineUtility+SubMeshInstance; the game object is not read.
struct ScriptingSubMeshInstance
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    Matrix4x4f transform;
};
static_assert(sizeof(ScriptingSubMeshInstance) == 80, "SubMeshInstance");
