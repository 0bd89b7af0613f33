#pragma once

#include <cstdint>
#include "Runtime/Math/AnimationCurve.h"

// Fast cubic form of a curve of at most three keys spanning [0, 1]: segment 0 up to the split
// time, segment 1 after it (local time t - split). Coefficients are a, b, c, d of
// d + x * (c + x * (b + x * a)).
struct TwoSegmentCurve
{
    float segments[2][4] = {};
    float splitTime = 1.0f;
    float integralAtSplit = 0.0f;

    // False (form unchanged) for a curve that does not qualify.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        const float* s = t <= splitTime ? segments[0] : segments[1];
        const float x = t <= splitTime ? t : t - splitTime;
        return s[3] + x * (s[2] + x * (s[1] + x * s[0]));
    }
    // Turn the form into its integral, or its double integral, from 0.
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};

// Cubic form of a curve of up to eight segments; segment i covers (end i - 1, end i].
struct EightSegmentCurve
{
    enum { kMaxSegments = 8 };
    float segments[kMaxSegments][4] = {};
    float integralCache[kMaxSegments] = {};
    float doubleIntegralCache[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int segmentCount = 0;

    static bool Fits(const AnimationCurve& curve);
    // False (nothing built) when the curve does not fit.
    bool Build(const AnimationCurve& curve, float scale);
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
};

struct FloatRange
{
    float minimum;
    float maximum;
};

// Modes of a MinMaxCurve and a MinMaxGradient ("minMaxState").
enum MinMaxState
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

// A numeric particle setting: a constant, a curve over normalized time, a random value between
// two curves or between two constants, all scaled by one scalar.
class MinMaxCurve
{
public:
    MinMaxCurve();

    float Evaluate(float t, float random = 1.0f);
    bool BuildTwoSegmentCurves();
    FloatRange FindMinMax() const;
    bool FitsEightSegments() const;
    void BuildEightSegmentCurves(EightSegmentCurve& maxOut, EightSegmentCurve& minOut) const;
    FloatRange FindMinMaxIntegrated() const;
    FloatRange FindMinMaxDoubleIntegrated() const;

    float GetScalar() const { return m_Scalar; }
    // Keeps the mode and the optimized flag; the fast forms follow the new scalar.
    void SetScalar(float scalar)
    {
        m_Scalar = scalar;
        BuildTwoSegmentCurves();
    }
    int GetMode() const { return m_MinMaxState; }
    void SetMode(int mode) { m_MinMaxState = int16_t(mode); }
    bool IsOptimized() const { return m_IsOptimized; }
    // After changing curves or mode in code: rebuild and store the result.
    void Optimize() { m_IsOptimized = BuildTwoSegmentCurves(); }
    AnimationCurve& GetMaxCurve() { return m_MaxCurve; }
    AnimationCurve& GetMinCurve() { return m_MinCurve; }
    const AnimationCurve& GetMaxCurve() const { return m_MaxCurve; }
    const AnimationCurve& GetMinCurve() const { return m_MinCurve; }
    const TwoSegmentCurve& GetMaxForm() const { return m_MaxForm; }
    const TwoSegmentCurve& GetMinForm() const { return m_MinForm; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Scalar, "scalar");
        transfer.Transfer(m_MaxCurve, "maxCurve");
        transfer.Transfer(m_MinCurve, "minCurve");
        transfer.Transfer(m_MinMaxState, "minMaxState");
        transfer.Align();
        if (transfer.IsReading())
            m_IsOptimized = BuildTwoSegmentCurves();
    }

private:
    bool UsesMinCurve() const { return m_MinMaxState == kMinMaxTwoCurves || m_MinMaxState == kMinMaxTwoScalars; }

    TwoSegmentCurve m_MaxForm;
    TwoSegmentCurve m_MinForm;
    float m_Scalar;
    int16_t m_MinMaxState;
    bool m_IsOptimized;
    AnimationCurve m_MaxCurve;
    AnimationCurve m_MinCurve;
};

// The integral from 0 (once or twice) of a curve's min and max forms, blended by a particle's
// random value: through integrated copies of the fast forms, or through eight-segment forms
// built for the call.
class IntegratedMinMaxCurve
{
public:
    void Build(const MinMaxCurve& curve, bool fastForms, bool twice);
    float Evaluate(float t, float r) const;

private:
    bool m_Fast = true;
    bool m_Twice = false;
    TwoSegmentCurve m_Max2, m_Min2;
    EightSegmentCurve m_Max8, m_Min8;
};

// Widens the range by the curve's values, the overshoots between keys included.
void FindCurveMinMax(const AnimationCurve& curve, FloatRange& range);
// Real roots of a x^3 + b x^2 + c x + d; returns their number (0 to 3).
int SolveCubic(double a, double b, double c, double d, float roots[3]);
// Maps [minimum, maximum] onto [0, 1] as x * scale + offset.
inline void RangeToScaleOffset(float minimum, float maximum, float& scale, float& offset)
{
    scale = 1.0f / (maximum - minimum);
    offset = -minimum * scale;
}
