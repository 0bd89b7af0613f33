#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed Graphics (queued and immediate mesh draws, textures, blits,
// render and random-write targets, vertex lights) and MaterialPropertyBlock (the native block
// of shader property overrides that queued draws and renderers copy).
void AddGraphicsBindingsRegistration();

// Native blocks freed since start-up: on the main thread, after DestroyBlock (the finalizer's
// call) handed them over.
uint64_t GetFreedMaterialPropertyBlockCount();

// KestoEngine.Internal_DrawMeshTRArguments.
struct ScriptingDrawMeshTRArguments
{
    int32_t layer;
    int32_t submeshIndex;
    Quaternionf rotation;
    Vector3f position;
    int32_t castShadows;
    int32_t receiveShadows;
};
static_assert(sizeof(ScriptingDrawMeshTRArguments) == 44, "Internal_DrawMeshTRArguments");

// KestoEngine.Internal_DrawMeshMatrixArguments.
struct ScriptingDrawMeshMatrixArguments
{
    int32_t layer;
    int32_t submeshIndex;
    Matrix4x4f matrix;
    int32_t castShadows;
    int32_t receiveShadows;
};
static_assert(sizeof(ScriptingDrawMeshMatrixArguments) == 80, "Internal_DrawMeshMatrixArguments");

// KestoEngine.InternalDrawTextureArguments: its two references are pointer-wide, so the record
// is 72 bytes here. It arrives by reference from the managed caller's frame and is only read.
struct ScriptingDrawTextureArguments
{
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};
static_assert(sizeof(ScriptingDrawTextureArguments) == 72, "InternalDrawTextureArguments");
