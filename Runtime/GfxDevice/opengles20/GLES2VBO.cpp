/*
 * Keeps a mesh's vertices and indices in GL buffers, or in client memory when they are small,
 * dynamic and the caps ask for it, and draws them. SetVertexData and SetIndexData upload;
 * DrawRange and DrawWithIndices choose the index source and meet in DrawInternal, which sets up
 * the attributes or reuses a vertex array object that recorded them. Dynamic vertices rotate
 * through three buffers, with m_CurrentBuffer as the index of the one being mapped or drawn. After
 * a lost context RecreateDeviceBuffers uploads again from memory still held.
 */
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>

namespace
{
    // In bytes and inclusive: dynamic data of exactly 1024 bytes still stays in client memory.
    const uint32_t kClientArrayLimit = 1024;

    // Key of a buffer's memory record: name 5 gives 0xC0000005. Registering and unregistering must
    // both use it to reach the same record.
    uintptr_t BufferKey(unsigned name) { return uintptr_t(uint32_t(name) | 0xC0000000u); }

    GLenum GLModeOf(GfxPrimitiveType topology)
    {
        switch (topology)
        {
        case kPrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
        case kPrimitiveLines: return GL_LINES;
        case kPrimitiveLineStrip: return GL_LINE_STRIP;
        case kPrimitivePoints: return GL_POINTS;
        // Quads end up here too, since ES 2.0 has no quad mode; DrawRange turns them into triangle
        // indices first.
        default: return GL_TRIANGLES;
        }
    }

    // Takes the count handed to GL, which for quads is the converted one: 8 quad indices become 12
    // and count as 4 triangles.
    int PrimitivesOf(GfxPrimitiveType topology, int indexCount)
    {
        switch (topology)
        {
        case kPrimitiveTriangles: return indexCount / 3;
        case kPrimitiveTriangleStrip: return indexCount - 2;
        case kPrimitiveQuads: return indexCount / 3;   // drawn as triangles: two per quad
        case kPrimitiveLines: return indexCount / 2;
        case kPrimitiveLineStrip: return indexCount - 1;
        case kPrimitivePoints: return indexCount;
        default: return 0;
        }
    }

    bool HasVAO() { return GetGraphicsCaps().hasVertexArrayObject && g_GLESExtensions.BindVertexArrayOES != nullptr; }

    GfxDeviceGLES20* GetES2Device()
    {
        return HasGfxDevice() ? dynamic_cast<GfxDeviceGLES20*>(&GetGfxDevice()) : nullptr;
    }
}

GLES2VBO::GLES2VBO() : m_VertexUsage(GL_STATIC_DRAW), m_IndexUsage(GL_STATIC_DRAW) {}

GLES2VBO::~GLES2VBO()
{
    ReleaseGLBuffers();
}

// The record is dropped while the name is still known, and the name is zeroed so that a second
// call does nothing.
void GLES2VBO::DeleteBuffer(unsigned& name)
{
    if (name == 0)
        return;
    UNREGISTER_GPU_MEMORY(BufferKey(name));
    g_GLES2.DeleteBuffers(1, &name);
    name = 0;
}

void GLES2VBO::SetVertexData(const VertexUploadInfo& data)
{
    // Read before CopyAllStreams changes it. Only growth needs new storage; equal or smaller data
    // is written into the storage already there.
    const uint32_t oldSize = GetUsedSize();
    m_LostItsData = false;
    CopyAllStreams(data);
    // DrawInternal reads the channel masks kept here to find which channels the mesh lacks.
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        m_Streams[s] = data.streams[s];
    UploadVertexData(GetUsedSize() > oldSize || m_VertexBuffers[0] == 0);
    // Vertex array objects recorded the old layout and buffer names, so they are thrown away and
    // made again by later draws.
    EmptyVAOMap(m_VAOs);
    EmptyVAOMap(m_ClientIndexVAOs);
}

// Static data has one buffer. Dynamic data has three, filled alike, so whichever one MapStream
// moves to already holds the vertices.
void GLES2VBO::UploadVertexData(bool newStorage)
{
    const bool dynamic = HasStreamWithMode(kStreamModeDynamic);
    const int count = dynamic ? 3 : 1;
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    bool generate[3] = { false, false, false };
    if (m_VertexBuffers[0] != 0)
    {
        if (dynamic && m_VertexBuffers[1] == 0)
        {
            // Turned dynamic: buffers 1 and 2 are about to be made and have no storage, so
            // BufferSubData would fail on them.
            generate[1] = generate[2] = true;
            newStorage = true;
        }
        else if (!dynamic && m_VertexBuffers[1] != 0)
        {
            // Turned static: the two extra buffers go, and the first is kept.
            DeleteBuffer(m_VertexBuffers[1]);
            DeleteBuffer(m_VertexBuffers[2]);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
            generate[i] = true;
        newStorage = true;
    }
    // When this comes out false no names are made, and the draws read the client copy with vertex
    // buffer 0.
    m_UseGLVertexBuffer = !(dynamic && GetGraphicsCaps().useClientArraysForDynamic && GetUsedSize() <= kClientArrayLimit);
    if (!m_UseGLVertexBuffer)
        return;

    GfxFrameStats::Counters* stats = HasGfxDevice() ? &GetGfxDevice().GetFrameStats().counters : nullptr;
    for (int i = 0; i < count; ++i)
    {
        if (generate[i])
            g_GLES2.GenBuffers(1, &m_VertexBuffers[i]);
        g_GLES2.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
        if (newStorage)
        {
            // The copy may be null: GL then reserves the storage without filling it, which suits
            // vertices that their owner writes again after a recreation.
            g_GLES2.BufferData(GL_ARRAY_BUFFER, GetUsedSize(), GetCopy(), m_VertexUsage);
            // The key may still hold the size of earlier storage, so that record goes first.
            UNREGISTER_GPU_MEMORY(BufferKey(m_VertexBuffers[i]));
            REGISTER_GPU_MEMORY(BufferKey(m_VertexBuffers[i]), GetUsedSize(), this);
        }
        else
            g_GLES2.BufferSubData(GL_ARRAY_BUFFER, 0, GetUsedSize(), GetCopy());
        if (stats != nullptr)
        {
            stats->vboUploads += 1;
            stats->vboUploadBytes += int32_t(GetUsedSize());
        }
    }
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    m_CurrentBuffer = 0;
}

void GLES2VBO::SetIndexData(const IndexUploadInfo& data)
{
    m_LostItsData = false;
    // Only the pointer is kept, so the indices must outlive their use here: quad conversion, draws
    // from client memory and RecreateDeviceBuffers read them later.
    m_Indices = data.indices;
    m_IndexCount = data.indices != nullptr ? data.indexCount : 0;
    m_HasIndexData = true;
    UploadIndexData();
}

void GLES2VBO::UploadIndexData()
{
    m_IndexUsage = m_IndicesDynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    const uint32_t bytes = m_Indices != nullptr ? m_IndexCount * 2 : 0;
    // 300 indices take 600 bytes and stay in client memory; 513 take 1026 and get a buffer.
    // Deleting the buffer is what sends DrawRange to m_Indices, since it tests m_IndexBuffer for
    // 0.
    if (m_IndicesDynamic && GetGraphicsCaps().useClientArraysForDynamic && bytes <= kClientArrayLimit)
    {
        DeleteBuffer(m_IndexBuffer);
        return;
    }
    if (m_IndexBuffer == 0)
        g_GLES2.GenBuffers(1, &m_IndexBuffer);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    g_GLES2.BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_Indices, m_IndexUsage);
    UNREGISTER_GPU_MEMORY(BufferKey(m_IndexBuffer));
    REGISTER_GPU_MEMORY(BufferKey(m_IndexBuffer), bytes, this);
    if (HasGfxDevice())
    {
        GfxFrameStats::Counters& stats = GetGfxDevice().GetFrameStats().counters;
        stats.ibUploads += 1;
        stats.ibUploadBytes += int32_t(bytes);
    }
    // ForgetDeviceBuffers leaves this size alone, and RecreateDeviceBuffers uses it to tell that
    // there was an index buffer to fill again.
    m_IndexBufferSize = bytes;
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::ForgetDeviceBuffers()
{
    // The old names died with the context; their memory records go with them, or a new buffer
    // given the same number would find its record taken.
    for (unsigned& name : m_VertexBuffers)
    {
        if (name != 0)
            UNREGISTER_GPU_MEMORY(BufferKey(name));
        name = 0;
    }
    if (m_IndexBuffer != 0)
        UNREGISTER_GPU_MEMORY(BufferKey(m_IndexBuffer));
    m_IndexBuffer = 0;
}

void GLES2VBO::RecreateDeviceBuffers()
{
    ForgetDeviceBuffers();
    // An owner that let its vertices or indices go left nothing to make the buffer from: it
    // draws nothing from now on (drawing would read client arrays that are not there).
    const bool verticesGone = GetUsedSize() != 0 && GetCopy() == nullptr && !m_RefilledByOwner;
    const bool indicesGone = m_IndexBufferSize > 0 && m_Indices == nullptr;
    m_LostItsData = verticesGone || indicesGone;
    // DrawRange stops on this flag, DrawWithIndices on m_LostItsData.
    if (m_LostItsData)
        m_HasIndexData = false;
    if (!verticesGone && GetUsedSize() != 0)
        UploadVertexData(true);
    if (!indicesGone && m_IndexBufferSize > 0)
        UploadIndexData();
    // Cleared without deleting, unlike EmptyVAOMap: the names belong to the lost context, and in
    // the new one they could mean other objects.
    m_VAOs.clear();
    m_ClientIndexVAOs.clear();
}

void GLES2VBO::EmptyVAOMap(VAOMap& map)
{
    if (HasVAO())
        for (auto& entry : map)
        {
            // The element buffer binding is part of the vertex array object, so it can be cleared
            // only while that object is bound.
            g_GLESExtensions.BindVertexArrayOES(entry.second);
            g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
            g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            g_GLESExtensions.BindVertexArrayOES(0);
            g_GLESExtensions.DeleteVertexArraysOES(1, &entry.second);
        }
    map.clear();
}

void GLES2VBO::ReleaseGLBuffers()
{
    // Vertex array objects go first, while the buffers they refer to still exist.
    EmptyVAOMap(m_VAOs);
    EmptyVAOMap(m_ClientIndexVAOs);
    for (unsigned& name : m_VertexBuffers)
        DeleteBuffer(name);
    DeleteBuffer(m_IndexBuffer);
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool GLES2VBO::MapStream(VertexStreamData& out, unsigned stream)
{
    if (HasStreamWithMode(kStreamModeDynamic))
    {
        // Moving on lets the GPU go on reading the buffer drawn last while this one is written. A
        // vertex array object records one buffer name, so it cannot follow the rotation and the
        // draws set their attributes directly.
        m_CurrentBuffer = (m_CurrentBuffer + 1) % 3;
        m_UseVAO = false;
    }
    else
        m_CurrentBuffer = 0;
    // Without mapping the base class handles the request, and UnmapStream sends the copy to the
    // buffer.
    if (!m_UseGLVertexBuffer || !GetGraphicsCaps().hasMapBuffer || g_GLESExtensions.MapBufferOES == nullptr)
        return BufferedVBO::MapStream(out, stream);
    if (stream >= kMaxVertexStreams)
        return false;
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    uint8_t* mapped = static_cast<uint8_t*>(g_GLESExtensions.MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
    if (mapped == nullptr)
        return false;
    const StreamInfo& copied = GetCopiedStream(stream);
    // The whole buffer is mapped, and the stream starts at its own offset inside it.
    out.buffer = mapped + copied.offset;
    out.channelMask = copied.channelMask;
    out.stride = copied.stride;
    out.vertexCount = GetVertexCount();
    ReleaseSourceVertices();
    // Its owner writes it in place and fills it again when it reads as lost.
    m_RefilledByOwner = true;
    m_IsStreamMapped[stream] = true;
    return true;
}

void GLES2VBO::UnmapStream(unsigned stream)
{
    BufferedVBO::UnmapStream(stream);
    if (!m_UseGLVertexBuffer)
        return;
    // Unmapping acts on the bound buffer, and the binding may have changed since MapStream, so the
    // same buffer is bound again.
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentBuffer]);
    if (GetGraphicsCaps().hasMapBuffer && g_GLESExtensions.UnmapBufferOES != nullptr)
        g_GLESExtensions.UnmapBufferOES(GL_ARRAY_BUFFER);
    else if (GetCopy() != nullptr)
        g_GLES2.BufferSubData(GL_ARRAY_BUFFER, 0, GetUsedSize(), GetCopy());
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Client arrays do not depend on the context, so only a GL buffer in use can be lost.
bool GLES2VBO::IsDeviceBufferLost() const
{
    return m_UseGLVertexBuffer && m_VertexBuffers[m_CurrentBuffer] == 0;
}

void GLES2VBO::DrawRange(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, GfxPrimitiveType topology,
    uint32_t firstVertex, uint32_t vertexCount)
{
    // Without index data there is nothing to draw from.
    if (!m_HasIndexData || (m_Indices == nullptr && m_IndexBuffer == 0))
        return;
    unsigned elementBuffer = m_IndexBuffer;
    // With an element buffer bound GL takes this pointer as a byte offset; without one it is an
    // address within m_Indices.
    const void* indices = m_IndexBuffer != 0 ? reinterpret_cast<const void*>(uintptr_t(firstIndexByte))
                                             : reinterpret_cast<const uint8_t*>(m_Indices) + firstIndexByte;
    void* temporary = nullptr;
    if (topology == kPrimitiveQuads)
    {
        // The conversion reads the indices on the CPU, so an index buffer alone is not enough, and
        // the range must lie inside them: byte 24 with 8 indices needs m_IndexCount to be at least
        // 12 + 8 = 20.
        if (m_Indices == nullptr || firstIndexByte / 2 + indexCount > m_IndexCount)
            return;
        const uint32_t quads = indexCount / 4;
        const uint16_t* source = m_Indices + firstIndexByte / 2;
        // Six 16-bit indices per quad. Ten source indices make 2 whole quads, 24 bytes and 12
        // triangle indices; the last two are dropped.
        const uint32_t bytes = quads * 12;
        if (GetGraphicsCaps().useClientArraysForDynamic)
        {
            // A range without a whole quad asks for 16 bytes rather than zero, so that a null
            // result means failure.
            temporary = KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, bytes > 0 ? bytes : 16, 16);
            if (temporary == nullptr)
                return;
            ConvertQuadsToTriangles(static_cast<uint16_t*>(temporary), bytes, source, quads);
            elementBuffer = 0;
            indices = temporary;
        }
        else
        {
            uint16_t* destination = static_cast<uint16_t*>(AcquireStreamingMemory(GL_ELEMENT_ARRAY_BUFFER, bytes, false));
            if (destination == nullptr)
                return;
            ConvertQuadsToTriangles(destination, bytes, source, quads);
            elementBuffer = CommitStreamingMemory(0, false);
            indices = nullptr;
        }
        indexCount = quads * 6;
    }
    // The two index sources have separate maps because a vertex array object also holds the
    // element buffer binding. A null map turns these objects off for the draw.
    VAOMap* map = !m_UseVAO ? nullptr : elementBuffer != 0 ? &m_VAOs : &m_ClientIndexVAOs;
    DrawInternal(channels, m_UseGLVertexBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0, elementBuffer, indices, indexCount,
        topology, vertexCount, map);
    // Freed only after the draw, because DrawElements reads client indices during the call.
    if (temporary != nullptr)
        KESTO_FREE(kMemDynamicGeometry, temporary);
}

void GLES2VBO::DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
    GfxPrimitiveType topology, uint32_t, uint32_t, uint32_t vertexCount)
{
    // The caller brings the indices, so the mesh's own index data is not asked for, but lost
    // vertices still stop the draw.
    if (indices == nullptr || m_LostItsData)
        return;
    DrawInternal(channels, m_UseGLVertexBuffer ? m_VertexBuffers[m_CurrentBuffer] : 0, 0, indices, indexCount, topology,
        vertexCount, m_UseVAO ? &m_ClientIndexVAOs : nullptr);
}

void GLES2VBO::DrawInternal(const ChannelAssigns& channels, unsigned vertexBuffer, unsigned elementBuffer, const void* indices,
    uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexCount, VAOMap* vaos)
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    GfxDeviceGLES20* es2 = GetES2Device();
    uint32_t streamChannels = 0;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
        streamChannels |= m_Streams[s].channelMask;
    const uint32_t missing = channels.GetSourceMap() & ~streamChannels;
    // Drawing through a vertex array object can change this tracked mask, so it is saved here and
    // put back once object 0 is bound again.
    const uint32_t savedMask = GetEnabledVertexAttribMask();
    const bool colorsPresent = channels.GetSourceForTarget(kVertexCompColor) == kShaderChannelColor;

    bool boundVAO = false;
    bool setUp = true;
    if (HasVAO() && vaos != nullptr && vertexBuffer != 0)
    {
        // The key is only the source map. Tex-gen needs and indirect wiring can change the
        // attributes under the same key, so such draws set them up on object 0.
        if (device.IsPositionRequiredForTexGenAny() || !channels.IsDirectlyWired() || device.IsNormalRequiredForTexGenAny())
            g_GLESExtensions.BindVertexArrayOES(0);
        else
        {
            const uint32_t key = channels.GetSourceMap();
            auto found = vaos->find(key);
            boundVAO = true;
            if (found != vaos->end())
            {
                g_GLESExtensions.BindVertexArrayOES(found->second);
                setUp = false;
            }
            else
            {
                g_GLESExtensions.BindVertexArrayOES(0);
                unsigned vao = 0;
                g_GLESExtensions.GenVertexArraysOES(1, &vao);
                (*vaos)[key] = vao;
                // A new vertex array object has no attribute enabled, so the tracked mask must
                // start from 0 for SetupVertexAttribs to enable what it needs.
                SetEnabledVertexAttribMask(0);
                g_GLESExtensions.BindVertexArrayOES(vao);
            }
        }
    }
    if (es2 != nullptr)
        es2->SetVertexColorsPresent(colorsPresent);
    // Bound even when a recorded object was found: the binding belongs to that object, and the
    // index buffer may have changed since it was recorded.
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    if (setUp)
    {
        g_GLES2.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const void* pointers[kShaderChannelCount];
        int strides[kShaderChannelCount];
        int components[kShaderChannelCount];
        unsigned types[kShaderChannelCount];
        uint32_t offsets[kShaderChannelCount];
        uint8_t* addresses[kShaderChannelCount];
        if (vertexBuffer != 0)
            GetChannelOffsets(offsets, strides);
        else
            GetChannelPointers(addresses, strides);
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            const ChannelInfo& info = GetChannel(c);
            pointers[c] = vertexBuffer != 0 ? reinterpret_cast<const void*>(uintptr_t(offsets[c])) : addresses[c];
            // A colour is four unsigned bytes, whatever its dimension says.
            components[c] = info.format == kChannelFormatColor ? 4 : info.dimension;
            switch (info.format)
            {
            case kChannelFormatFloat: types[c] = GL_FLOAT; break;
            case kChannelFormatFloat16: types[c] = GL_HALF_FLOAT_OES; break;
            case kChannelFormatColor: types[c] = GL_UNSIGNED_BYTE; break;
            case kChannelFormatByte: types[c] = GL_BYTE; break;
            default:
                types[c] = GL_FLOAT;
                // A channel of dimension 0 is not reported; it just gets the default type.
                if (info.dimension != 0)
                    ErrorString("Vertex channel has invalid type for GLES");
                break;
            }
        }
        SetupVertexAttribs(channels, pointers, strides, components, types, missing);
    }
    device.BeforeDrawCall(false);
    // The clock starts after BeforeDrawCall, so the ticks leave out the state set-up.
    const uint64_t start = GetGfxTicks();
    g_GLES2.DrawElements(GLModeOf(topology), GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
    GfxFrameStats::Counters& stats = device.GetFrameStats().counters;
    const int primitives = PrimitivesOf(topology, int(indexCount));
    stats.calls += 1;
    stats.triangles += primitives;
    stats.primitives += primitives;
    stats.vertices += int32_t(vertexCount);
    stats.drawTicks += GetGfxTicks() - start;
    if (boundVAO)
    {
        g_GLESExtensions.BindVertexArrayOES(0);
        SetEnabledVertexAttribMask(savedMask);
    }
}
