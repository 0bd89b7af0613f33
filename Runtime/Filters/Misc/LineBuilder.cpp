/*
 * Turns a polyline into the vertices of one camera-facing triangle strip, with the colour maths
 * and temporary storage that needs. BuildLineStrip walks the points once, moves each to camera
 * space and writes two vertices per point through an advancing output pointer. The caller supplies
 * the vertex memory and at least two points, which LinePointScratch can hold meanwhile.
 */
#include "Runtime/Filters/Misc/LineBuilder.h"

#include <cmath>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Two 8-bit channels at bits 0 and 16 moved q / 256 of the way from a to b.
inline uint32_t LerpPackedPair(uint32_t a, uint32_t b, uint32_t q)
{
    // The subtraction may wrap and one channel may borrow from the other, but adding a back and
    // masking leaves the right eight bits in both.
    return (a + (((b - a) * q) >> 8)) & 0x00FF00FFu;
}

inline uint8_t ToColorByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return uint8_t(clamped * 255.0f + 0.5f);
}
}

ColorRGBA32 EvaluateLineGradient(const ColorRGBA32* gradient, float t)
{
    // 262143 is 4 x 65536 - 1, so the top bits pick the segment and the next eight the step: t =
    // 0.5 gives 131071, segment 1 at step 255.
    const uint32_t f = uint32_t(int(t * 262143.0f));
    const uint32_t k = std::min<uint32_t>(f >> 16, 3);
    const uint32_t q = (f & 0xFFFFu) >> 8;
    const uint32_t a = gradient[k].GetUInt32();
    const uint32_t b = gradient[k + 1].GetUInt32();
    const uint32_t rb = LerpPackedPair(a & 0x00FF00FFu, b & 0x00FF00FFu, q);
    const uint32_t ga = LerpPackedPair((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, q);
    return ColorRGBA32(rb | (ga << 8));
}

void BuildLineStrip(const LineParameters& parameters, const Vector3f* points, int count)
{
    LineVertex* out = static_cast<LineVertex*>(parameters.outVertices);
    const Matrix4x4f& view = parameters.viewMatrix;
    const ColorRGBA start = parameters.startColor.ToColorRGBA();
    const ColorRGBA end = parameters.endColor.ToColorRGBA();
    Vector3f next = view.MultiplyPoint3(points[0]);
    Vector3f direction(0, 0, 0);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f p = next;
        if (i + 1 < count)
        {
            next = view.MultiplyPoint3(points[i + 1]);
            direction = p - next;
        }
        const float t = float(i) / float(count - 1);
        // The eye is at the origin of camera space, so the cross product of p and the direction is
        // square to both the line of sight and the segment. The last point reuses the direction
        // before it.
        float sx = p.y * direction.z - p.z * direction.y;
        float sy = p.z * direction.x - p.x * direction.z;
        const float length = std::sqrt(sx * sx + sy * sy);
        if (length != 0.0f)
        {
            sx /= length;
            sy /= length;
        }
        const float half = (parameters.startWidth * (1.0f - t) + parameters.endWidth * t) * 0.5f;
        sx *= half;
        sy *= half;
        ColorRGBA32 color;
        if (parameters.gradient != nullptr)
            color = EvaluateLineGradient(parameters.gradient, t);
        else
            color = ColorRGBA32(ToColorByte(start.r * (1.0f - t) + end.r * t), ToColorByte(start.g * (1.0f - t) + end.g * t),
                ToColorByte(start.b * (1.0f - t) + end.b * t), ToColorByte(start.a * (1.0f - t) + end.a * t));
        out[0].position = Vector3f(p.x - sx, p.y - sy, p.z);
        out[0].color = color;
        out[0].u = t;
        out[0].v = 1.0f;
        out[1].position = Vector3f(p.x + sx, p.y + sy, p.z);
        out[1].color = color;
        out[1].u = t;
        out[1].v = 0.0f;
        out += 2;
        if (parameters.bounds != nullptr)
            parameters.bounds->Encapsulate(points[i]);
    }
    if (parameters.bounds != nullptr && count > 0)
        parameters.bounds->Encapsulate(points[count - 1]);
}

LinePointScratch::LinePointScratch(int count) : m_Heap(nullptr), m_Points(nullptr)
{
    const size_t bytes = size_t(count > 0 ? count : 0) * sizeof(Vector3f);
    // 165 points take 1980 bytes and stay in m_Stack; 166 take 1992, 2007 with the padding, and go
    // to the heap.
    if (bytes + 15 < sizeof(m_Stack))
        m_Points = reinterpret_cast<Vector3f*>(m_Stack);
    else
    {
        m_Heap = KESTO_MALLOC_ALIGNED(kMemTempAlloc, bytes, 16);
        m_Points = static_cast<Vector3f*>(m_Heap);
    }
}

LinePointScratch::~LinePointScratch()
{
    KESTO_FREE(kMemTempAlloc, m_Heap);
}
