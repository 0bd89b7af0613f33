#pragma once

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include <cstdint>

// The generic attributes every program of the device binds: 0 position, 1 colour, 2 normal,
// 3 to 10 texture coordinates 0 to 7. The attributes enabled outside any vertex array object
// are tracked in one mask, by shader input (target) bit.

// Points the wanted inputs at their channels (tables by ShaderChannel) and enables only them;
// units that generate coordinates get the position or normal channel.
void SetupVertexAttribs(const ChannelAssigns& channels, const void* const pointers[kShaderChannelCount],
    const int strides[kShaderChannelCount], const int components[kShaderChannelCount],
    const unsigned types[kShaderChannelCount], uint32_t missingChannels);
// Unbinds the vertex array object and disables every attribute.
void DisableAllVertexAttribs();

uint32_t GetEnabledVertexAttribMask();
void SetEnabledVertexAttribMask(uint32_t mask);
// The attribute of a shader input, or -1.
int GetAttributeOfTarget(int target);
