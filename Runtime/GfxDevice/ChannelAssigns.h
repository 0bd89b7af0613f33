/*
 * Describes how mesh vertex channels are wired to shader inputs. The array holds the source of
 * each input, while the two masks answer which inputs and channels are in use without a search. A
 * new object has no bindings and counts as directly wired.
 */
#pragma once

#include <cstdint>

// Mesh vertex channels.
enum ShaderChannel
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0, kShaderChannelNormal, kShaderChannelColor, kShaderChannelTexCoord0,
    kShaderChannelTexCoord1, kShaderChannelTangent, kShaderChannelCount,
};

// Shader inputs a channel can feed.
enum VertexComponent
{
    kVertexCompNone = -1,
    // Numbering starts at 1 and some values have no name. The count of 29 sizes the source array
    // and keeps each input within one 32-bit mask.
    kVertexCompVertex = 1, kVertexCompColor = 2, kVertexCompNormal = 3, kVertexCompUnused = 4,
    kVertexCompTexCoord0 = 5, kVertexCompTexCoord1, kVertexCompTexCoord2, kVertexCompTexCoord3,
    kVertexCompTexCoord4, kVertexCompTexCoord5, kVertexCompTexCoord6, kVertexCompTexCoord7,
    kVertexCompCount = 29,
};

// The channel of a name ("VERTEX" ... "TANGENT", ASCII case ignored), or kShaderChannelNone.
ShaderChannel ShaderChannelFromName(const char* name);

// Which source channel feeds each shader input.
class ChannelAssigns
{
public:
    ChannelAssigns();

    void Bind(ShaderChannel source, VertexComponent target);
    void Unbind(VertexComponent target);
    // Rebuilds the flag from the array alone; Unbind runs it.
    void RecalculateIsDirectlyWired();

    uint32_t GetTargetMap() const { return m_TargetMap; }
    uint32_t GetSourceMap() const { return m_SourceMap; }
    ShaderChannel GetSourceForTarget(VertexComponent target) const;
    bool IsDirectlyWired() const { return m_DirectlyWired; }
    bool IsEmpty() const { return m_TargetMap == 0; }

    bool operator==(const ChannelAssigns& other) const;
    bool operator!=(const ChannelAssigns& other) const { return !(*this == other); }

private:
    // Bit n is set while input n has a source.
    uint32_t m_TargetMap;
    uint32_t m_SourceMap;
    // Indexed by input; 255 means no source.
    uint8_t m_Channels[kVertexCompCount];
    bool m_DirectlyWired;
};
