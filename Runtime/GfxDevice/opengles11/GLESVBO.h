#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include <cstdint>
#include <map>

// A mesh's vertices on the OpenGL ES 1.1 device: one GL array buffer unless a stream is dynamic
// (then the client arrays point into the CPU copy), one vertex array object per source-channel
// mask; indices are always drawn from the caller's memory.
class GLESVBO : public BufferedVBO
{
public:
    GLESVBO() = default;
    ~GLESVBO() override;

    void SetVertexData(const VertexUploadInfo& data) override;
    void SetIndexData(const IndexUploadInfo& data) override;
    void DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology,
        uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
        GfxPrimitiveType topology, uint32_t lowestVertex, uint32_t highestVertex, uint32_t vertexCount) override;
    void RecreateDeviceBuffers() override;
    void UnmapStream(unsigned stream) override;
    bool IsDeviceBufferLost() const override;
    bool IsUsingSourceIndices() const override { return true; }
    void ReleaseSourceVertices() override;

    void ReleaseGLBuffers();
    unsigned GetGLBuffer() const { return m_Buffer; }
    int GetVAOCount() const { return int(m_VAOs.size()); }
    // Whether a GL buffer is kept: no dynamic stream, or always on Adreno.
    bool ShouldKeepGLBuffer() const;

private:
    void Upload(bool countUpload);
    void ForgetVAOs(bool deleteThem);
    void Draw(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
        uint32_t vertexCount, int primitives);

    unsigned m_Buffer = 0;
    const uint16_t* m_Indices = nullptr;
    uint32_t m_IndexCount = 0;
    uint32_t m_TopologyMask = 0;
    bool m_HasIndexData = false;
    std::map<uint32_t, unsigned> m_VAOs;
};

// The texture units that generate coordinates feed from the position or normal array; the common
// client-array set-up of both buffer kinds.
struct ClientArrayTables
{
    const void* pointers[kShaderChannelCount];
    int strides[kShaderChannelCount];
    int components[kShaderChannelCount];
    unsigned types[kShaderChannelCount];
};
