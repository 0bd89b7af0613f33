#pragma once

#include "Runtime/GfxDevice/VBO.h"
#include <cstdint>
#include <map>

// A mesh's vertices and indices on the ES 2.0 device: static data in one GL buffer drawn through
// one vertex array object per channel combination, dynamic streams rotating over three GL
// buffers (or, small, from the CPU copy on the GPUs that prefer client arrays).
class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO();
    ~GLES2VBO() override;

    void SetVertexData(const VertexUploadInfo& data) override;
    void SetIndexData(const IndexUploadInfo& data) override;
    // Draws nothing while no index data was given.
    void DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology,
        uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
        GfxPrimitiveType topology, uint32_t lowestVertex, uint32_t highestVertex, uint32_t vertexCount) override;
    void ReleaseSourceIndices() override { m_Indices = nullptr; }
    void ForgetDeviceBuffers() override;
    // Whether the last RecreateDeviceBuffers found nothing to make a buffer again from.
    bool LostItsData() const { return m_LostItsData; }
    void RecreateDeviceBuffers() override;
    bool MapStream(VertexStreamData& out, unsigned stream) override;
    void UnmapStream(unsigned stream) override;
    bool IsDeviceBufferLost() const override;
    bool IsUsingSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool IsUsingSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }

    void ReleaseGLBuffers();

    bool UsesGLVertexBuffer() const { return m_UseGLVertexBuffer; }
    bool UsesVAO() const { return m_UseVAO; }
    unsigned GetVertexBuffer(int i) const { return m_VertexBuffers[i]; }
    int GetCurrentBufferIndex() const { return m_CurrentBuffer; }
    unsigned GetIndexBuffer() const { return m_IndexBuffer; }
    unsigned GetVertexUsage() const { return m_VertexUsage; }
    unsigned GetIndexUsage() const { return m_IndexUsage; }
    int GetVAOCount() const { return int(m_VAOs.size() + m_ClientIndexVAOs.size()); }

private:
    typedef std::map<uint32_t, unsigned> VAOMap;

    void UploadVertexData(bool newStorage);
    void UploadIndexData();
    void EmptyVAOMap(VAOMap& map);
    void DeleteBuffer(unsigned& name);
    void DrawInternal(const ChannelAssigns& channels, unsigned vertexBuffer, unsigned elementBuffer, const void* indices,
        uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexCount, VAOMap* vaos);

    const uint16_t* m_Indices = nullptr;
    uint32_t m_IndexCount = 0;
    bool m_HasIndexData = false;
    bool m_LostItsData = false;
    bool m_RefilledByOwner = false;
    unsigned m_VertexBuffers[3] = { 0, 0, 0 };
    int m_CurrentBuffer = 0;
    unsigned m_IndexBuffer = 0;
    uint32_t m_IndexBufferSize = 0;
    unsigned m_VertexUsage;
    unsigned m_IndexUsage;
    VAOMap m_VAOs;
    VAOMap m_ClientIndexVAOs;
    bool m_UseVAO = true;
    bool m_UseGLVertexBuffer = false;
};
