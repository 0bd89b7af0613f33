#pragma once

#include <cstdint>
#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

class VBO;

// One CPU skinning request: the layout of the source and destination vertices, the bone
// influences and the skin matrices.
struct SkinMeshInfo
{
    int32_t bonesPerVertex;
    const void* boneInfluences;
    int32_t boneCount;
    const void* inVertices;
    void* outVertices;
    int32_t inStride;
    int32_t outStride;
    int32_t vertexCopyOffset;
    int32_t vertexCopySize;
    int32_t normalOffset;
    int32_t tangentOffset;
    uint8_t skinNormals;
    uint8_t skinTangents;
    int32_t vertexCount;
    void* skinMatrices;
    VBO* destinationVBO;
    bool skinOnGPU;

    SkinMeshInfo() { memset(this, 0, sizeof(*this)); }

    // boneCount skin matrices of 64 bytes each, 64-byte aligned; null when that fails.
    void Allocate(int count)
    {
        skinMatrices = count > 0 ? AllocateWithLabel(size_t(count) * 64, 64, kMemSkinning, kAllocateOptionNone, __FILE__, __LINE__)
                                 : nullptr;
    }
    // Frees the skin matrices; the pointer is left as it was.
    void Release() const { FreeWithLabel(skinMatrices, kMemSkinning); }
};
