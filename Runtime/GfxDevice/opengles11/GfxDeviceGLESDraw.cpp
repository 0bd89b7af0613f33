// Client arrays and immediate mode of the OpenGL ES 1.1 device.
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceClock.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLES1Functions.h"
#include <cstddef>

namespace
{
    // The bits in m_State.clientArrays are numbered by vertex component, as in GetTargetMap, while
    // the missing mask of SetupClientArrays is numbered by shader channel, so the two cannot be
    // combined directly.
    const uint32_t kPositionBit = 1u << kVertexCompVertex;
    const uint32_t kColorBit = 1u << kVertexCompColor;
    const uint32_t kNormalBit = 1u << kVertexCompNormal;
    uint32_t UnitBit(int unit) { return 1u << (kVertexCompTexCoord0 + unit); }

    // Clamps the reported unit count to 1..8, so 0 gives 1 and 10 gives 8. The result bounds the
    // per-unit loops below.
    int MaxUnits()
    {
        const int units = GetGraphicsCaps().maxTexUnits;
        return units < 1 ? 1 : units > 8 ? 8 : units;
    }
}

// Compares the arrays the assignment needs with m_State.clientArrays and sends enables and
// disables for the differences, while the pointers are sent again on each call. The record has to
// match the real GL state on entry, otherwise a needed enable or disable is skipped.
void GfxDeviceGLES::SetupClientArrays(const ChannelAssigns& channels, const void* const pointers[kShaderChannelCount],
    const int strides[kShaderChannelCount], const int components[kShaderChannelCount],
    const unsigned types[kShaderChannelCount], uint32_t missing)
{
    uint32_t wanted = channels.GetTargetMap();
    // A channel the mesh does not have is taken out of the wanted set, so its array is switched
    // off if an earlier draw left it on and its table entries are not read for that component.
    if ((missing & (1u << kShaderChannelVertex)) != 0)
        wanted &= ~kPositionBit;
    if ((missing & (1u << kShaderChannelColor)) != 0)
        wanted &= ~kColorBit;
    if ((missing & (1u << kShaderChannelNormal)) != 0)
        wanted &= ~kNormalBit;
    if ((missing & (1u << kShaderChannelTexCoord0)) != 0)
        wanted &= ~UnitBit(0);
    if ((missing & (1u << kShaderChannelTexCoord1)) != 0)
        wanted &= ~UnitBit(1);
    const uint32_t current = m_State.clientArrays;
    const uint32_t added = wanted & ~current;
    const uint32_t removed = current & ~wanted;

    // Finds the shader channel that feeds a component. Anything outside the channel range becomes
    // -1, which keeps the four tables from being indexed out of bounds.
    auto source = [&](VertexComponent target) {
        const int c = channels.GetSourceForTarget(target);
        return c >= 0 && c < kShaderChannelCount ? c : -1;
    };
    if ((wanted & kPositionBit) != 0)
    {
        if ((added & kPositionBit) != 0)
            g_GLES1.EnableClientState(GL_VERTEX_ARRAY);
        if (const int c = source(kVertexCompVertex); c >= 0)
            g_GLES1.VertexPointer(components[c], types[c], strides[c], pointers[c]);
    }
    else if ((removed & kPositionBit) != 0)
        g_GLES1.DisableClientState(GL_VERTEX_ARRAY);
    if ((wanted & kColorBit) != 0)
    {
        if ((added & kColorBit) != 0)
            g_GLES1.EnableClientState(GL_COLOR_ARRAY);
        if (const int c = source(kVertexCompColor); c >= 0)
            g_GLES1.ColorPointer(components[c], types[c], strides[c], pointers[c]);
    }
    else if ((removed & kColorBit) != 0)
        g_GLES1.DisableClientState(GL_COLOR_ARRAY);
    if ((wanted & kNormalBit) != 0)
    {
        if ((added & kNormalBit) != 0)
            g_GLES1.EnableClientState(GL_NORMAL_ARRAY);
        if (const int c = source(kVertexCompNormal); c >= 0)
            g_GLES1.NormalPointer(types[c], strides[c], pointers[c]);
    }
    else if ((removed & kNormalBit) != 0)
        g_GLES1.DisableClientState(GL_NORMAL_ARRAY);
    const int units = MaxUnits() > 2 ? MaxUnits() : 2;
    for (int u = 0; u < units; ++u)
    {
        const uint32_t bit = UnitBit(u);
        if ((wanted & bit) == 0 && (removed & bit) == 0)
            continue;
        // Enable, disable and pointer calls for texture coordinates act on the client active unit,
        // so the unit has to be selected first. Units with nothing to set or remove are skipped
        // before this call.
        g_GLES1.ClientActiveTexture(GL_TEXTURE0 + u);
        if ((wanted & bit) != 0)
        {
            if ((added & bit) != 0)
                g_GLES1.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            if (const int c = source(VertexComponent(kVertexCompTexCoord0 + u)); c >= 0)
                g_GLES1.TexCoordPointer(components[c], types[c], strides[c], pointers[c]);
        }
        else
            g_GLES1.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // Stored before the generation step, which adds its own bits to this value.
    m_State.clientArrays = wanted;

    // Texture-coordinate generation fed from positions or normals. A buffer's pointers are byte
    // offsets (the position's is 0): whether the channel exists is what counts.
    const uint32_t present = channels.GetSourceMap() & ~missing;
    const struct { uint32_t mask; int channel; } feeds[2] = {
        { m_State.positionTexGenMask, kShaderChannelVertex }, { m_State.normalTexGenMask, kShaderChannelNormal } };
    for (const auto& feed : feeds)
    {
        // Without the source channel the unit keeps whatever the assignment gave it above.
        if (feed.mask == 0 || (present & (1u << feed.channel)) == 0)
            continue;
        for (int u = 0; u < MaxUnits(); ++u)
        {
            if ((feed.mask & (1u << u)) == 0)
                continue;
            g_GLES1.ClientActiveTexture(GL_TEXTURE0 + u);
            g_GLES1.EnableClientState(GL_TEXTURE_COORD_ARRAY);
            // Replaces the uv pointer the loop above may have set on this unit, so this has to run
            // after it. Three components are sent, and on a unit named in both masks the normals
            // win because they are fed last.
            g_GLES1.TexCoordPointer(3, types[feed.channel], strides[feed.channel], pointers[feed.channel]);
            // Recorded so that a later call whose assignment does not use this unit finds the bit
            // in removed and switches the array off.
            m_State.clientArrays |= UnitBit(u);
        }
    }
}

// Switches the arrays off whatever the record says, then clears the record. ImmediateEnd depends
// on this, because it enables arrays without noting them in m_State.clientArrays.
void GfxDeviceGLES::DisableAllClientArrays()
{
    // Array enables belong to the bound vertex array object, so the default one is bound before
    // they are changed.
    if (GetGraphicsCaps().hasVertexArrayObject)
        g_GLES1.BindVertexArrayOES(0);
    g_GLES1.DisableClientState(GL_VERTEX_ARRAY);
    g_GLES1.DisableClientState(GL_COLOR_ARRAY);
    g_GLES1.DisableClientState(GL_NORMAL_ARRAY);
    for (int u = 0; u < MaxUnits(); ++u)
    {
        g_GLES1.ClientActiveTexture(GL_TEXTURE0 + u);
        g_GLES1.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    m_State.clientArrays = 0;
}

// Immediate mode.

void GfxDeviceGLES::ImmediateBegin(GfxPrimitiveType type)
{
    m_ImmediatePrimitive = int(type);
    // Only the vertex list is emptied. m_CurrentVertex keeps its normal, colour and coordinates,
    // which is what lets ImmediateVertex split a batch without losing them.
    m_ImmediateVertices.resize_uninitialized(0);
}

void GfxDeviceGLES::ImmediateNormal(float x, float y, float z)
{
    m_CurrentVertex.normal[0] = x;
    m_CurrentVertex.normal[1] = y;
    m_CurrentVertex.normal[2] = z;
}

void GfxDeviceGLES::ImmediateColor(float r, float g, float b, float a)
{
    const float in[4] = { r, g, b, a };
    for (int i = 0; i < 4; ++i)
    {
        // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 2.0 gives 255.
        const float v = in[i] < 0.0f ? 0.0f : in[i] > 1.0f ? 1.0f : in[i];
        m_CurrentVertex.color[i] = uint8_t(v * 255.0f + 0.5f);
    }
}

void GfxDeviceGLES::ImmediateTexCoordAll(float x, float y, float)
{
    // Writes the same pair to each unit. The third coordinate is dropped, as ImmediateEnd submits
    // two components per unit.
    for (auto& uv : m_CurrentVertex.texCoords)
    {
        uv[0] = x;
        uv[1] = y;
    }
}

void GfxDeviceGLES::ImmediateTexCoord(int unit, float x, float y, float)
{
    if (!CheckImmediateTexCoordUnit(unit) || unit < 0)
        return;
    m_CurrentVertex.texCoords[unit][0] = x;
    m_CurrentVertex.texCoords[unit][1] = y;
}

void GfxDeviceGLES::ImmediateVertex(float x, float y, float z)
{
    const size_t n = m_ImmediateVertices.size();
    // Triangles and quads are flushed when the 253rd vertex arrives: 252 divides by both 3 and 4,
    // so the batch ends after 84 whole triangles or 63 whole quads and no primitive is cut in two.
    if (n > 251)
    {
        const size_t group = m_ImmediatePrimitive == kPrimitiveTriangles ? 3 : 4;
        if (n % group == 0)
        {
            const int primitive = m_ImmediatePrimitive;
            ImmediateEnd();
            ImmediateBegin(GfxPrimitiveType(primitive));
        }
    }
    m_CurrentVertex.position[0] = x;
    m_CurrentVertex.position[1] = y;
    m_CurrentVertex.position[2] = z;
    // Copies the whole current vertex, so colour, normal and coordinates must be set before the
    // position.
    m_ImmediateVertices.push_back(m_CurrentVertex);
}

void GfxDeviceGLES::ImmediateEnd()
{
    const size_t n = m_ImmediateVertices.size();
    if (n == 0)
        return;
    if (m_ImmediatePrimitive < 0 || m_ImmediatePrimitive > kPrimitiveLines)
    {
        m_ImmediateVertices.resize_uninitialized(0);
        return;
    }
    const ImmediateVertexGLES* v = m_ImmediateVertices.data();
    const GLsizei stride = sizeof(ImmediateVertexGLES);
    // The pointers below are addresses in client memory. With a buffer bound, GL would take them
    // as byte offsets into it, so the unbinding has to come before the pointer calls.
    g_GLES2.BindBuffer(GL_ARRAY_BUFFER, 0);
    if (GetGraphicsCaps().hasVertexArrayObject)
        g_GLES1.BindVertexArrayOES(0);
    g_GLES1.EnableClientState(GL_VERTEX_ARRAY);
    g_GLES1.VertexPointer(3, GL_FLOAT, stride, v->position);
    g_GLES1.EnableClientState(GL_NORMAL_ARRAY);
    g_GLES1.NormalPointer(GL_FLOAT, stride, v->normal);
    g_GLES1.EnableClientState(GL_COLOR_ARRAY);
    g_GLES1.ColorPointer(4, GL_UNSIGNED_BYTE, stride, v->color);
    for (int u = 0; u < MaxUnits(); ++u)
    {
        g_GLES1.ClientActiveTexture(GL_TEXTURE0 + u);
        g_GLES1.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        g_GLES1.TexCoordPointer(2, GL_FLOAT, stride, v->texCoords[u]);
    }
    BeforeDrawCall(true);
    // Taken after BeforeDrawCall, so drawTicks leaves out the state set-up.
    const uint64_t start = GetGfxTicks();
    int primitives = 0;
    switch (m_ImmediatePrimitive)
    {
    case kPrimitiveTriangles:
        g_GLES2.DrawArrays(GL_TRIANGLES, 0, GLsizei(n));
        primitives = int(n / 3);
        break;
    case kPrimitiveTriangleStrip:
        g_GLES2.DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(n));
        primitives = n > 2 ? int(n - 2) : 0;
        break;
    case kPrimitiveQuads:
        // Each group of four vertices becomes two triangles: 8 vertices give 8 / 4 * 6 = 12
        // indices. The integer division leaves out an incomplete quad at the end.
        g_GLES2.DrawElements(GL_TRIANGLES, GLsizei(n / 4 * 6), GL_UNSIGNED_SHORT, m_QuadIndices);
        primitives = int(n / 2);
        break;
    case kPrimitiveLines:
        g_GLES2.DrawArrays(GL_LINES, 0, GLsizei(n));
        primitives = int(n / 2);
        break;
    }
    GfxFrameStats::Counters& counters = m_Stats.counters;
    counters.calls += 1;
    counters.vertices += int32_t(n);
    counters.triangles += primitives;
    counters.primitives += primitives;
    counters.drawTicks += GetGfxTicks() - start;
    // The arrays still point into m_ImmediateVertices, so they are switched off before the next
    // batch rewrites that memory.
    DisableAllClientArrays();
    m_ImmediateVertices.resize_uninitialized(0);
}
