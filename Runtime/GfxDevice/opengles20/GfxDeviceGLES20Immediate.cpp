// Immediate mode on the ES 2.0 device: vertices gathered on the CPU, drawn through streaming
// memory in batches the quad index buffer always covers.
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstddef>
#include <cstring>

namespace
{
    // Clamps to 0..1 and then truncates rather than rounds: 0.5 gives 127.5 and is stored as 127,
    // and only a full 1 reaches 255.
    uint8_t PackColorChannel(float value)
    {
        const float clamped = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
        return uint8_t(clamped * 255.0f);
    }
}

ImmediateModeGLES20::ImmediateModeGLES20() : vertices(kMemImmediateGeometry)
{
    // Attributes a caller never sets are sent as zero, including the colour, which starts as
    // transparent black.
    memset(&current, 0, sizeof(current));
    quadPattern = static_cast<uint16_t*>(KESTO_MALLOC_ALIGNED(kMemGfxDevice, kPatternQuads * 6 * sizeof(uint16_t), 16));
    // Construction still completes when the allocation fails. The null pattern is tested again
    // before the index buffer is filled and before the memory is freed.
    if (quadPattern == nullptr)
        return;
    for (int q = 0; q < kPatternQuads; ++q)
    {
        // Each quad takes four vertices and six indices, as two triangles sharing the diagonal
        // from a to a + 2. Quad 1 has a = 4 and gives 5, 6, 4 and 6, 7, 4. Indices are 16-bit, so
        // the last vertex number has to stay within 65535.
        const uint16_t a = uint16_t(q * 4);
        uint16_t* out = quadPattern + q * 6;
        out[0] = uint16_t(a + 1);
        out[1] = uint16_t(a + 2);
        out[2] = a;
        out[3] = uint16_t(a + 2);
        out[4] = uint16_t(a + 3);
        out[5] = a;
    }
}

ImmediateModeGLES20::~ImmediateModeGLES20()
{
    if (quadIndexBuffer != 0)
    {
        // The key must be built exactly as it was in ImmediateEnd when the buffer was registered,
        // or the entry would stay in the memory statistics.
        UNREGISTER_GPU_MEMORY(uintptr_t(uint32_t(quadIndexBuffer) | 0xC0000000u));
        g_GLES2.DeleteBuffers(1, &quadIndexBuffer);
    }
    if (quadPattern != nullptr)
        KESTO_FREE(kMemGfxDevice, quadPattern);
}

ImmediateModeGLES20& GfxDeviceGLES20::GetImmediate()
{
    // Created on first use, so a device that never draws in immediate mode pays nothing for it.
    if (m_Immediate == nullptr)
        m_Immediate = KESTO_NEW(ImmediateModeGLES20, kMemGfxDevice)();
    return *m_Immediate;
}

// Drops the gathered vertices, the current attributes and the index buffer. After a lost context
// the buffer name is only forgotten, since that number may now belong to another object. The
// zeroed name makes the next quad batch create a new buffer from the CPU-side pattern, which is
// kept.
void GfxDeviceGLES20::ResetImmediateMode(bool contextLost)
{
    if (m_Immediate == nullptr)
        return;
    ImmediateModeGLES20& imm = *m_Immediate;
    if (imm.quadIndexBuffer != 0)
    {
        UNREGISTER_GPU_MEMORY(uintptr_t(uint32_t(imm.quadIndexBuffer) | 0xC0000000u));
        if (!contextLost)
            g_GLES2.DeleteBuffers(1, &imm.quadIndexBuffer);
        imm.quadIndexBuffer = 0;
    }
    imm.vertices.resize_uninitialized(0);
    memset(&imm.current, 0, sizeof(imm.current));
}

// Only changes the current attributes. They are copied by the next ImmediateVertex and stay in
// force for the vertices after it, so this has to be called before the vertex it is meant for.
void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    ImmediateVertexData& v = GetImmediate().current;
    v.normal[0] = x;
    v.normal[1] = y;
    v.normal[2] = z;
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    ImmediateVertexData& v = GetImmediate().current;
    v.color[0] = PackColorChannel(r);
    v.color[1] = PackColorChannel(g);
    v.color[2] = PackColorChannel(b);
    v.color[3] = PackColorChannel(a);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    ImmediateVertexData& v = GetImmediate().current;
    // The vertex has room for eight sets, so a larger cap is cut to 8 to stay inside the array.
    const int sets = GetGraphicsCaps().maxTexCoords < 8 ? GetGraphicsCaps().maxTexCoords : 8;
    for (int i = 0; i < sets; ++i)
    {
        v.texCoords[i][0] = x;
        v.texCoords[i][1] = y;
        v.texCoords[i][2] = z;
    }
}

void GfxDeviceGLES20::ImmediateTexCoord(int unit, float x, float y, float z)
{
    // A rejected or negative unit leaves the current vertex alone; used as an index it would write
    // outside texCoords.
    if (!CheckImmediateTexCoordUnit(unit) || unit < 0)
        return;
    ImmediateVertexData& v = GetImmediate().current;
    v.texCoords[unit][0] = x;
    v.texCoords[unit][1] = y;
    v.texCoords[unit][2] = z;
}

void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    ImmediateModeGLES20& imm = GetImmediate();
    imm.type = type;
    // Vertices left from a batch that was never ended are discarded. The current normal, colour
    // and texture coordinates carry over.
    imm.vertices.clear();
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    ImmediateModeGLES20& imm = GetImmediate();
    // Long batches are cut where a whole primitive ends, so the quad index buffer covers each.
    const size_t count = imm.vertices.size();
    const size_t primitive = imm.type == kPrimitiveTriangles ? 3 : 4;
    // Both conditions must hold. A triangle batch that reaches the limit one vertex into a
    // triangle keeps growing until that triangle is complete.
    if (count >= size_t(ImmediateModeGLES20::kSplitVertices) && count % primitive == 0)
    {
        const GfxPrimitiveType type = imm.type;
        // Draws and empties the batch, then starts the next with the same type. The current
        // attributes are untouched, so the vertex being added keeps its colour and normal.
        ImmediateEnd();
        ImmediateBegin(type);
    }
    imm.current.position[0] = x;
    imm.current.position[1] = y;
    imm.current.position[2] = z;
    imm.vertices.push_back(imm.current);
}

// Copies the gathered vertices into streaming memory, binds them in the immediate layout, draws
// and updates the frame statistics. An empty batch returns before touching GL.
void GfxDeviceGLES20::ImmediateEnd()
{
    ImmediateModeGLES20& imm = GetImmediate();
    const uint32_t n = uint32_t(imm.vertices.size());
    if (n == 0)
        return;
    const uint32_t bytes = n * uint32_t(sizeof(ImmediateVertexData));
    DisableAllVertexAttribs();
    void* destination = AcquireStreamingMemory(GL_ARRAY_BUFFER, bytes, false);
    // Without streaming memory the batch is dropped, and cleared so that it does not turn up in
    // the next one.
    if (destination == nullptr)
    {
        imm.vertices.clear();
        return;
    }
    memcpy(destination, imm.vertices.data(), bytes);
    // The index buffer is made by the first quad batch and then reused, as its contents depend
    // only on the vertex order.
    if (imm.type == kPrimitiveQuads && imm.quadIndexBuffer == 0 && imm.quadPattern != nullptr)
    {
        const uint32_t patternBytes = ImmediateModeGLES20::kBufferQuads * 6 * sizeof(uint16_t);
        g_GLES2.GenBuffers(1, &imm.quadIndexBuffer);
        g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, imm.quadIndexBuffer);
        g_GLES2.BufferData(GL_ELEMENT_ARRAY_BUFFER, patternBytes, imm.quadPattern, GL_STATIC_DRAW);
        REGISTER_GPU_MEMORY(uintptr_t(uint32_t(imm.quadIndexBuffer) | 0xC0000000u), patternBytes, this);
    }
    const unsigned vertexBuffer = CommitStreamingMemory(0, false);
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, imm.type == kPrimitiveQuads ? imm.quadIndexBuffer : 0);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A null base makes the attribute pointers below byte offsets into the bound vertex buffer.
    const uint8_t* base = nullptr;
    if (caps.useClientArraysForDynamic)
        base = static_cast<const uint8_t*>(static_cast<DynamicGLES2VBO&>(GetDynamicVBO()).ReserveClientVertexBlock(bytes));
    const GLsizei stride = GLsizei(sizeof(ImmediateVertexData));
    g_GLES2.EnableVertexAttribArray(0);
    g_GLES2.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImmediateVertexData, position));
    g_GLES2.EnableVertexAttribArray(2);
    g_GLES2.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, base + offsetof(ImmediateVertexData, normal));
    g_GLES2.EnableVertexAttribArray(1);
    // Normalised bytes: the shader sees 255 as 1.0.
    g_GLES2.VertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(ImmediateVertexData, color));
    size_t texOffset = offsetof(ImmediateVertexData, texCoords);
    for (int i = 0; i < caps.maxTexImageUnits && i < 8; ++i)
    {
        // Texture sets start at attribute 3. With 8 attributes, units 0 to 4 are sent and the rest
        // skipped.
        if (i + 3 >= caps.maxVertexAttribs)
            continue;
        g_GLES2.EnableVertexAttribArray(GLuint(i + 3));
        g_GLES2.VertexAttribPointer(GLuint(i + 3), 3, GL_FLOAT, GL_FALSE, stride, base + texOffset);
        texOffset += 3 * sizeof(float);
    }

    // Every immediate vertex carries its colour: the fixed-function program reads it, whatever the
    // last mesh drawn had.
    SetVertexColorsPresent(true);
    BeforeDrawCall(true);
    const uint64_t start = GetGfxTicks();
    // Stays negative for types that are not drawn, which keeps them out of the statistics.
    int primitives = -1;
    switch (imm.type)
    {
    case kPrimitiveTriangles:
        g_GLES2.DrawArrays(GL_TRIANGLES, 0, GLsizei(n));
        primitives = int(n / 3);
        break;
    case kPrimitiveTriangleStrip:
        g_GLES2.DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(n));
        primitives = int(n) - 2;
        break;
    case kPrimitiveQuads:
        // Eight vertices are two quads: (8 / 2) * 3 = 12 indices and 8 / 2 = 4 triangles.
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei((n / 2) * 3), GL_UNSIGNED_SHORT, nullptr);
        primitives = int(n / 2);
        break;
    case kPrimitiveLines:
        g_GLES2.DrawArrays(GL_LINES, 0, GLsizei(n));
        primitives = int(n / 2);
        break;
    default:
        break;   // line strips and points are not drawn
    }
    if (primitives >= 0)
    {
        GfxFrameStats::Counters& stats = m_Stats.counters;
        stats.calls += 1;
        stats.triangles += primitives;
        stats.primitives += primitives;
        stats.vertices += int32_t(n);
        stats.drawTicks += GetGfxTicks() - start;
    }
    // Leaves no buffer bound and no array enabled, so later draws do not read this batch's
    // pointers.
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    g_GLES2.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttribs();
    imm.vertices.clear();
}
