/*
 * Turns channel names into channel numbers and keeps the table of which channel feeds each shader
 * input. Bind and Unbind change the table and its masks together, and both keep the flag that
 * tells whether the bound pairs match the fixed layout. Out-of-range arguments are ignored, so the
 * masks are never shifted by a negative or oversized amount.
 */
#include "Runtime/GfxDevice/ChannelAssigns.h"

#include <cstring>

namespace
{
    // In the order of ShaderChannel, since the position of a match is cast to the enum.
    const char* const kShaderChannelNames[kShaderChannelCount] = { "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT" };

    // The input each channel feeds in the fixed layout.
    const int kFixedTargets[kShaderChannelCount] = { kVertexCompVertex, kVertexCompNormal, kVertexCompColor,
        kVertexCompTexCoord0, kVertexCompTexCoord1, kVertexCompTexCoord2 };

    bool IsFixedPair(int source, int target)
    {
        return source >= 0 && source < kShaderChannelCount && kFixedTargets[source] == target;
    }
}

ShaderChannel ShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    char upper[32];
    size_t length = strlen(name);
    // At most 31 characters fit beside the terminator.
    if (length >= sizeof(upper))
        return kShaderChannelNone;
    // Runs to length inclusive so that the terminator is copied and strcmp can stop. Only a to z
    // change, whatever the locale.
    for (size_t i = 0; i <= length; ++i)
    {
        const char c = name[i];
        upper[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    }
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (strcmp(upper, kShaderChannelNames[channel]) == 0)
            return ShaderChannel(channel);
    return kShaderChannelNone;
}

ChannelAssigns::ChannelAssigns() : m_TargetMap(0), m_SourceMap(0), m_DirectlyWired(true)
{
    // Sets every byte to 255, the mark for an input without a source.
    memset(m_Channels, 255, sizeof(m_Channels));
}

void ChannelAssigns::Bind(ShaderChannel source, VertexComponent target)
{
    if (source < 0 || source >= kShaderChannelCount || target < 0 || target >= kVertexCompCount)
        return;
    m_Channels[target] = uint8_t(source);
    m_TargetMap |= 1u << target;
    m_SourceMap |= 1u << source;
    // Binding can only clear the flag. One wrong pair is enough, so later pairs are not tested.
    if (m_DirectlyWired)
        m_DirectlyWired = IsFixedPair(source, target);
}

void ChannelAssigns::Unbind(VertexComponent target)
{
    if (target < 0 || target >= kVertexCompCount)
        return;
    m_TargetMap &= ~(1u << target);
    m_Channels[target] = 255;
    // The removed pair may have been the only one off the layout, so the remaining ones are
    // checked again.
    RecalculateIsDirectlyWired();
}

void ChannelAssigns::RecalculateIsDirectlyWired()
{
    m_DirectlyWired = true;
    for (int target = 0; target < kVertexCompCount; ++target)
    {
        const uint8_t source = m_Channels[target];
        if (source != 255 && !IsFixedPair(source, target))
        {
            m_DirectlyWired = false;
            return;
        }
    }
}

ShaderChannel ChannelAssigns::GetSourceForTarget(VertexComponent target) const
{
    if (target < 0 || target >= kVertexCompCount || m_Channels[target] == 255)
        return kShaderChannelNone;
    return ShaderChannel(m_Channels[target]);
}

bool ChannelAssigns::operator==(const ChannelAssigns& other) const
{
    // The channel array is made of bytes without padding, so memcmp compares exactly the sources.
    return m_TargetMap == other.m_TargetMap && m_SourceMap == other.m_SourceMap &&
        memcmp(m_Channels, other.m_Channels, sizeof(m_Channels)) == 0;
}
