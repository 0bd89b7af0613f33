#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// One vertex of the overlays' dynamic-buffer chunks (flares, halos, GUI textures): position,
// colour bytes and the first texture coordinate, 24 bytes interleaved.
struct ColoredTexturedVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(ColoredTexturedVertex) == 24, "overlay vertices are 24 bytes");

const uint32_t kColoredTexturedChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
