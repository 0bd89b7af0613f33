#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <cstdint>

// One immediate-mode vertex, copied as it is into the vertex stream.
struct ImmediateVertexData
{
    float position[3];
    float normal[3];
    uint8_t color[4];
    float texCoords[8][3];
};
static_assert(sizeof(ImmediateVertexData) == 124, "immediate vertices are 124 bytes");

// The immediate state of the ES 2.0 device: the current vertex, the gathered ones, the
// primitive and the quad index pattern with its GL buffer.
struct ImmediateModeGLES20
{
    enum { kPatternQuads = 2048, kBufferQuads = 1024, kSplitVertices = 2044 };

    ImmediateModeGLES20();
    ~ImmediateModeGLES20();

    ImmediateVertexData current;
    dynamic_array<ImmediateVertexData> vertices;
    GfxPrimitiveType type = kPrimitiveTriangles;
    uint16_t* quadPattern = nullptr;
    unsigned quadIndexBuffer = 0;
};
