/*
 * Points generic vertex attributes at mesh channels for OpenGL ES 2.0 and remembers which arrays
 * are on. SetupVertexAttribs first handles the inputs named by the channel assignments, toggling
 * an array only where the stored mask differs, then feeds position or normals to texture units
 * that generate coordinates. The mask has one bit per target, not per attribute number. Code that
 * changes the arrays elsewhere has to store the matching mask, or later calls will skip enables
 * and disables that are needed.
 */
#include "Runtime/GfxDevice/opengles20/VertexAttribsGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"

namespace
{
    uint32_t s_EnabledAttribs = 0;

    void PointAttribute(int attribute, int components, unsigned type, bool normalized, int stride, const void* pointer)
    {
        g_GLES2.VertexAttribPointer(GLuint(attribute), components, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
    }
}

uint32_t GetEnabledVertexAttribMask() { return s_EnabledAttribs; }
void SetEnabledVertexAttribMask(uint32_t mask) { s_EnabledAttribs = mask; }

int GetAttributeOfTarget(int target)
{
    switch (target)
    {
    case kVertexCompVertex: return 0;
    case kVertexCompColor: return 1;
    case kVertexCompNormal: return 2;
    // Texture coordinates follow the three fixed attributes, so kVertexCompTexCoord2 gives 3 + 2 =
    // 5 and kVertexCompTexCoord7 gives 10.
    default: return target >= kVertexCompTexCoord0 && target <= kVertexCompTexCoord7 ? 3 + target - kVertexCompTexCoord0 : -1;
    }
}

void SetupVertexAttribs(const ChannelAssigns& channels, const void* const pointers[kShaderChannelCount],
    const int strides[kShaderChannelCount], const int components[kShaderChannelCount],
    const unsigned types[kShaderChannelCount], uint32_t missing)
{
    // The missing mask has a bit per channel and wanted a bit per target, so each pair translates
    // one into the other. The tangent channel clears kVertexCompTexCoord2.
    struct Missing { int channel; int target; };
    static const Missing kMissing[] = { { kShaderChannelVertex, kVertexCompVertex }, { kShaderChannelColor, kVertexCompColor },
        { kShaderChannelNormal, kVertexCompNormal }, { kShaderChannelTexCoord0, kVertexCompTexCoord0 },
        { kShaderChannelTexCoord1, kVertexCompTexCoord1 }, { kShaderChannelTangent, kVertexCompTexCoord2 } };
    uint32_t wanted = channels.GetTargetMap();
    for (const Missing& m : kMissing)
        if ((missing & (1u << m.channel)) != 0)
            wanted &= ~(1u << m.target);

    for (int target = kVertexCompVertex; target <= kVertexCompTexCoord7; ++target)
    {
        const int attribute = GetAttributeOfTarget(target);
        if (attribute < 0)
            continue;
        const uint32_t bit = 1u << target;
        if ((wanted & bit) != 0)
        {
            const int source = channels.GetSourceForTarget(VertexComponent(target));
            if (source < 0 || source >= kShaderChannelCount)
                continue;
            if ((s_EnabledAttribs & bit) == 0)
                g_GLES2.EnableVertexAttribArray(GLuint(attribute));
            // Colours are always normalized, so an unsigned byte of 255 arrives as 1.0. Positions
            // keep their raw values, and other inputs are scaled only when stored as GL_BYTE.
            const bool normalized = target == kVertexCompColor || (target != kVertexCompVertex && types[source] == GL_BYTE);
            PointAttribute(attribute, components[source], types[source], normalized, strides[source], pointers[source]);
        }
        else if ((s_EnabledAttribs & bit) != 0)
            g_GLES2.DisableVertexAttribArray(GLuint(attribute));
    }
    s_EnabledAttribs = wanted;

    if (!HasGfxDevice())
        return;
    const GfxDevice& device = GetGfxDevice();
    const int units = GetGraphicsCaps().maxTexImageUnits < 8 ? GetGraphicsCaps().maxTexImageUnits : 8;
    const uint32_t sources = channels.GetSourceMap();
    struct Feed { bool any; uint32_t channelBit; int channel; bool (GfxDevice::*needs)(int) const; };
    const Feed feeds[2] = {
        { device.IsPositionRequiredForTexGenAny(), 1u << kShaderChannelVertex, kShaderChannelVertex, &GfxDevice::IsPositionRequiredForTexGen },
        { device.IsNormalRequiredForTexGenAny(), 1u << kShaderChannelNormal, kShaderChannelNormal, &GfxDevice::IsNormalRequiredForTexGen },
    };
    for (const Feed& feed : feeds)
    {
        if (!feed.any || (sources & feed.channelBit) == 0)
            continue;
        for (int unit = 0; unit < units; ++unit)
        {
            if (!(device.*feed.needs)(unit))
                continue;
            const int attribute = 3 + unit;
            const uint32_t bit = 1u << (kVertexCompTexCoord0 + unit);
            if ((s_EnabledAttribs & bit) == 0)
                g_GLES2.EnableVertexAttribArray(GLuint(attribute));
            // This replaces a pointer the first loop may have set for the unit. If both feeds
            // apply to one unit, the normal feed runs second and wins.
            PointAttribute(attribute, components[feed.channel], types[feed.channel], false, strides[feed.channel], pointers[feed.channel]);
            s_EnabledAttribs |= bit;
        }
    }
}

void DisableAllVertexAttribs()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Array enables belong to the bound vertex array object, so object 0 is bound first; otherwise
    // the calls below would change that object and not the default state.
    if (caps.hasVertexArrayObject && g_GLESExtensions.BindVertexArrayOES != nullptr)
        g_GLESExtensions.BindVertexArrayOES(0);
    g_GLES2.DisableVertexAttribArray(0);
    g_GLES2.DisableVertexAttribArray(2);
    g_GLES2.DisableVertexAttribArray(1);
    // With 8 vertex attributes, only units 0 to 4 are switched off, as attributes 3 to 7; a higher
    // index would be a GL error.
    for (int unit = 0; unit < caps.maxTexImageUnits && unit < 8; ++unit)
        if (unit + 3 < caps.maxVertexAttribs)
            g_GLES2.DisableVertexAttribArray(GLuint(unit + 3));
    s_EnabledAttribs = 0;
}
