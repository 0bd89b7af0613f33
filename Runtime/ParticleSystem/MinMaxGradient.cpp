/*
 * Evaluates a colour setting either from its gradients directly or from prebuilt tables in fixed
 * point, and blends colours in packed 32-bit form. The random mix of two ends and the step between
 * two table keys go through the same integer blend, whose weight counts in 256ths.
 */
#include "Runtime/ParticleSystem/MinMaxGradient.h"

#include <algorithm>

ColorRGBA32 BlendPackedColors(ColorRGBA32 e, ColorRGBA32 d, uint32_t b)
{
    const uint32_t E = e.GetUInt32();
    const uint32_t D = d.GetUInt32();
    const uint32_t eRB = E & 0x00FF00FFu, eGA = (E >> 8) & 0x00FF00FFu;
    const uint32_t dRB = D & 0x00FF00FFu, dGA = (D >> 8) & 0x00FF00FFu;
    // The difference may wrap below zero, yet the masked bits come out right: from 200 to 100 with
    // b = 128 it is -12800 >> 8 = -50, giving 150.
    const uint32_t rb = (eRB + (((dRB - eRB) * b) >> 8)) & 0x00FF00FFu;
    const uint32_t ga = ((eGA + (((dGA - eGA) * b) >> 8)) << 8) & 0xFF00FF00u;
    return ColorRGBA32(rb | ga);
}

ColorRGBA32 EvaluateGradientTable(const GradientTable& table, float t)
{
    if (table.count <= 1)
        return table.count == 1 ? table.colors[0] : ColorRGBA32(255, 255, 255, 255);
    // A time that is not a number reads as the start.
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    uint32_t k = uint32_t(clamped * 65535.0f + 0.5f);
    // Times outside the keys take the end colours, and k - start below cannot wrap under zero.
    k = std::min(std::max(k, table.times[0]), table.times[table.count - 1]);
    // The table keeps each segment's reciprocal at its end key.
    int end = 1;
    while (end < table.count - 1 && table.times[end] < k)
        ++end;
    const uint32_t start = table.times[end - 1];
    const uint32_t w = (table.reciprocals[end] * (k - start)) >> 16;
    return BlendPackedColors(table.colors[end - 1], table.colors[end], w);
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t randomByte) const
{
    switch (m_MinMaxState)
    {
        case kGradientGradient:
            return m_MaxGradient.Evaluate(t);
        case kGradientTwoColors:
            return BlendPackedColors(m_MinColor, m_MaxColor, randomByte);
        case kGradientTwoGradients:
            return BlendPackedColors(m_MinGradient.Evaluate(t), m_MaxGradient.Evaluate(t), randomByte);
        default:
            return m_MaxColor;
    }
}

void MinMaxGradient::InitializeOptimized(GradientTable& maxTable, GradientTable& minTable) const
{
    m_MaxGradient.BuildTable(maxTable);
    // In the other modes minTable is left as it was passed in.
    if (m_MinMaxState == kGradientTwoGradients)
        m_MinGradient.BuildTable(minTable);
}
