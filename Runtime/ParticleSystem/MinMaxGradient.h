#pragma once

#include <cstdint>
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Gradient.h"

// Modes of a MinMaxGradient ("minMaxState").
enum MinMaxGradientState
{
    kGradientColor = 0,
    kGradientGradient = 1,
    kGradientTwoColors = 2,
    kGradientTwoGradients = 3,
};

// A colour particle setting: one colour, a gradient, a random blend of two colours or of two
// gradients.
class MinMaxGradient
{
public:
    MinMaxGradient() : m_MinColor(255, 255, 255, 255), m_MaxColor(255, 255, 255, 255), m_MinMaxState(kGradientColor) {}

    // randomByte blends the two ends of modes 2 and 3 (0 gives the first, 255 almost the second).
    ColorRGBA32 Evaluate(float t, uint32_t randomByte) const;
    // The tables of the gradients the mode uses: the max always, the min in mode 3.
    void InitializeOptimized(GradientTable& maxTable, GradientTable& minTable) const;

    int GetMode() const { return m_MinMaxState; }
    void SetMode(int mode) { m_MinMaxState = int16_t(mode); }
    Gradient& GetMaxGradient() { return m_MaxGradient; }
    Gradient& GetMinGradient() { return m_MinGradient; }
    const Gradient& GetMaxGradient() const { return m_MaxGradient; }
    const Gradient& GetMinGradient() const { return m_MinGradient; }
    ColorRGBA32& GetMinColor() { return m_MinColor; }
    ColorRGBA32& GetMaxColor() { return m_MaxColor; }
    const ColorRGBA32& GetMinColor() const { return m_MinColor; }
    const ColorRGBA32& GetMaxColor() const { return m_MaxColor; }

    static const char* GetTypeString() { return "MinMaxGradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_MaxGradient, "maxGradient");
        transfer.Transfer(m_MinGradient, "minGradient");
        transfer.Transfer(m_MinColor, "minColor");
        transfer.Transfer(m_MaxColor, "maxColor");
        transfer.Transfer(m_MinMaxState, "minMaxState");
        transfer.Align();
    }

private:
    Gradient m_MaxGradient;
    Gradient m_MinGradient;
    ColorRGBA32 m_MinColor;
    ColorRGBA32 m_MaxColor;
    int16_t m_MinMaxState;
};

// e + (b * (d - e)) / 256 per channel, red with blue and green with alpha as packed pairs.
ColorRGBA32 BlendPackedColors(ColorRGBA32 e, ColorRGBA32 d, uint32_t b);
// A gradient table at t in fixed point: the segment ending at the first key time at or after t.
ColorRGBA32 EvaluateGradientTable(const GradientTable& table, float t);
