#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"

// The input of the camera-facing ribbon builder. The output, bounds and view matrix are set
// for each draw; a gradient (five colours) replaces the start and end colours when set.
struct LineParameters
{
    void* outVertices = nullptr;
    MinMaxAABB* bounds = nullptr;
    const ColorRGBA32* gradient = nullptr;
    ColorRGBA32 startColor = ColorRGBA32(0, 0, 0, 0);
    ColorRGBA32 endColor = ColorRGBA32(0, 0, 0, 0);
    Matrix4x4f viewMatrix;
    float startWidth = 1.0f;
    float endWidth = 1.0f;

    static const char* GetTypeString() { return "LineParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(startWidth, "startWidth");
        transfer.Transfer(endWidth, "endWidth");
        transfer.Transfer(startColor, "m_StartColor");
        transfer.Transfer(endColor, "m_EndColor");
    }
};

// One ribbon vertex: camera-space position, colour and texture coordinate (channel mask 13).
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineVertex) == 24, "ribbon vertices are written in place");
enum { kLineChannelMask = 13 };

// Writes 2 x count vertices (one triangle strip) for count >= 2 points: each point moved to
// camera space, widened in the view plane across the line's direction, coloured along t.
void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count);
// The gradient's colour at t in [0, 1]: four segments between five colours, in 8-bit steps.
ColorRGBA32 EvaluateLineGradient(const ColorRGBA32* gradient, float t);

// A scratch array of positions: on the stack when count x 12 + 15 is below 2000 bytes.
class LinePointScratch
{
public:
    explicit LinePointScratch(int count);
    ~LinePointScratch();
    Vector3f* Get() { return m_Points; }
    LinePointScratch(const LinePointScratch&) = delete;
    LinePointScratch& operator=(const LinePointScratch&) = delete;

private:
    void* m_Heap;
    Vector3f* m_Points;
    alignas(16) uint8_t m_Stack[2000];
};
