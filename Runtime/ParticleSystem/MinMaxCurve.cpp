/*
 * Evaluates a scalar or curve over t from 0 to 1, blended between a minimum and a maximum by r,
 * and finds its first and second integrals and their ranges. Build turns an AnimationCurve into
 * two or up to eight cubics, each in time since its segment's start, with the scale multiplied in.
 * Integrate or DoubleIntegrate then rewrites those coefficients in place, so a form holds values,
 * integrals or double integrals and needs the matching evaluator; one of them may run, once, after
 * a Build. Code that still needs the values integrates a copy.
 */
#include "Runtime/ParticleSystem/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // The cubic of the segment from key lhs to key rhs in local time, as a, b, c, d.
    void SegmentCubic(const AnimationCurve& curve, int lhs, int rhs, float out[4])
    {
        AnimationCurve::Cache cache;
        curve.ComputeSegmentCache(cache, lhs, rhs, 0.0f);
        for (int i = 0; i < 4; ++i)
            out[i] = cache.coeff[i];
    }

    // Horner's rule with s[0] on the cube and s[3] the constant. The integrated forms go through
    // it too, with a power of x multiplied on outside.
    float Poly(const float* s, float x) { return s[3] + x * (s[2] + x * (s[1] + x * s[0])); }

    void Widen(FloatRange& range, float v)
    {
        range.minimum = std::min(range.minimum, v);
        range.maximum = std::max(range.maximum, v);
    }

    // The segment and local time of t in an eight-segment form; -1 beyond its last end.
    int FindEightSegment(const EightSegmentCurve& form, float t, float& x)
    {
        float previous = 0.0f;
        for (int i = 0; i < form.segmentCount; ++i)
        {
            // The first end not before t wins, so the ends must rise. A t equal to an end belongs
            // to the segment that closes there, not to the next one.
            if (form.endTimes[i] >= t)
            {
                x = t - previous;
                return i;
            }
            previous = form.endTimes[i];
        }
        return -1;
    }

    float SegmentStart(const EightSegmentCurve& form, int i) { return i == 0 ? 0.0f : form.endTimes[i - 1]; }

    // The range over a form's segments of its integral: the derivative's roots and the ends.
    template<class Evaluator>
    void WidenIntegratedSegment(FloatRange& range, const float original[4], float s0, float s1, Evaluator integrated)
    {
        // The integral can only turn where the curve itself is zero, so the roots come from the
        // coefficients as they were before integration.
        float roots[3];
        const int n = SolveCubic(original[0], original[1], original[2], original[3], roots);
        // Roots are in local time: s0 is added before evaluating, and those outside the segment
        // are dropped.
        for (int k = 0; k < n; ++k)
            if (s0 <= s0 + roots[k] && s0 + roots[k] < s1)
                Widen(range, integrated(s0 + roots[k]));
        // The start needs no sample: it is the previous segment's end or, for the first segment,
        // the 0 the range begins with.
        Widen(range, integrated(s1));
    }

    FloatRange IntegratedRange(const TwoSegmentCurve& form)
    {
        FloatRange range = { 0.0f, 0.0f };
        // The copy is integrated while form keeps the value coefficients, which serve as the
        // derivative.
        TwoSegmentCurve integrated = form;
        integrated.Integrate();
        auto eval = [&](float t) { return integrated.EvaluateIntegrated(t); };
        WidenIntegratedSegment(range, form.segments[0], 0.0f, form.splitTime, eval);
        WidenIntegratedSegment(range, form.segments[1], form.splitTime, 1.0f, eval);
        return range;
    }

    FloatRange IntegratedRange(const EightSegmentCurve& form)
    {
        FloatRange range = { 0.0f, 0.0f };
        EightSegmentCurve integrated = form;
        integrated.Integrate();
        auto eval = [&](float t) { return integrated.EvaluateIntegrated(t); };
        for (int i = 0; i < form.segmentCount; ++i)
            WidenIntegratedSegment(range, form.segments[i], SegmentStart(form, i), form.endTimes[i], eval);
        return range;
    }

    // The double integral is sampled at 20 steps of 0.05 rather than solved, so a peak between two
    // steps is only approximated. The value at 0 is the range's initial 0.
    template<class Form>
    FloatRange DoubleIntegratedRange(const Form& form)
    {
        FloatRange range = { 0.0f, 0.0f };
        Form integrated = form;
        integrated.DoubleIntegrate();
        for (int i = 1; i <= 20; ++i)
            Widen(range, integrated.EvaluateDoubleIntegrated(float(i) * 0.05f));
        return range;
    }

    FloatRange Union(const FloatRange& a, const FloatRange& b)
    {
        return { std::min(a.minimum, b.minimum), std::max(a.maximum, b.maximum) };
    }

    void SetDefaultCurve(AnimationCurve& curve, float value)
    {
        AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, value), AnimationCurve::Keyframe(1.0f, value) };
        curve.SetKeys(keys, 2);
        curve.SetPreInfinity(kScriptingWrapClampForever);
        curve.SetPostInfinity(kScriptingWrapClampForever);
    }

    float FirstValue(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }
}

// Takes at most three keys, the first and last within 1e-4 of times 0 and 1. On false the form
// keeps what it held before.
bool TwoSegmentCurve::Build(const AnimationCurve& curve, float scale)
{
    const int keys = curve.GetKeyCount();
    if (keys > 3)
        return false;
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > 1e-4f || std::fabs(curve.GetKey(keys - 1).time - 1.0f) > 1e-4f))
        return false;
    *this = TwoSegmentCurve();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        // Both segments get the constant, so the result is the same on either side of the split.
        segments[0][3] = segments[1][3] = scale * curve.GetKey(0).value;
        return true;
    }
    float starts[2] = { 0.0f, 1.0f };
    for (int i = 0; i < 2; ++i)
    {
        if (i + 1 < keys)
        {
            SegmentCubic(curve, i, i + 1, segments[i]);
            starts[i] = curve.GetKey(i).time;
        }
        else
        {
            // With two keys the one cubic spans everything: the split goes to 1, and the copy only
            // matters for t beyond it.
            std::copy(segments[i - 1], segments[i - 1] + 4, segments[i]);
            starts[i] = 1.0f;
        }
    }
    splitTime = starts[1];
    // Values and both integrals are linear in the coefficients, so scaling here scales them all,
    // and no evaluator multiplies by the scale again.
    for (auto& segment : segments)
        for (float& c : segment)
            c *= scale;
    return true;
}

// Divides for x * Poly(s, x): the term a*x^3 integrates to a/4 * x^4, and one x is left outside.
// The constant term therefore stays as it is.
void TwoSegmentCurve::Integrate()
{
    for (auto& s : segments)
    {
        s[0] /= 4.0f;
        s[1] /= 3.0f;
        s[2] /= 2.0f;
    }
}

void TwoSegmentCurve::DoubleIntegrate()
{
    const float* s = segments[0];
    const float x = splitTime;
    // Must come before the divisions below, as it integrates the first segment from its value
    // coefficients.
    integralAtSplit = x * (s[3] + x * (s[2] / 2.0f + x * (s[1] / 3.0f + x * s[0] / 4.0f)));
    for (auto& seg : segments)
    {
        seg[0] /= 20.0f;
        seg[1] /= 12.0f;
        seg[2] /= 6.0f;
        seg[3] /= 2.0f;
    }
}

float TwoSegmentCurve::EvaluateIntegrated(float t) const
{
    const float s = std::min(t, splitTime);
    const float u = std::max(0.0f, t - splitTime);
    return s * Poly(segments[0], s) + u * Poly(segments[1], u);
}

float TwoSegmentCurve::EvaluateDoubleIntegrated(float t) const
{
    const float s = std::min(t, splitTime);
    const float u = std::max(0.0f, t - splitTime);
    // Past the split, the first integral reached there keeps adding in proportion to u. For a
    // constant 2 split at 0.5, integralAtSplit is 1 and t = 1 gives 0.25 + 0.5 + 0.25 = 1, which
    // is 2 * t^2 / 2.
    return s * s * Poly(segments[0], s) + integralAtSplit * u + u * u * Poly(segments[1], u);
}

bool EightSegmentCurve::Fits(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    // One segment between each two keys, plus a flat one before a first key not at 0 and one after
    // a last key not at 1. Nine keys from 0 to 1 make 8 and fit; eight keys from 0.1 to 0.9 make 9
    // and do not. Build uses the same exact comparisons, and the two must stay in step.
    const int segments = keys + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0) - (curve.GetKey(0).time == 0.0f ? 1 : 0);
    return segments < 9;
}

bool EightSegmentCurve::Build(const AnimationCurve& curve, float scale)
{
    if (!Fits(curve))
        return false;
    *this = EightSegmentCurve();
    segmentCount = 1;
    endTimes[0] = 1.01f;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        segments[0][3] = scale * curve.GetKey(0).value;
        return true;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        // Before the first key the curve is held at that key's value; the tail after the last key
        // is filled likewise.
        segments[n][3] = curve.GetKey(0).value;
        endTimes[n++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < keys; ++i)
    {
        SegmentCubic(curve, i, i + 1, segments[n]);
        endTimes[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(keys - 1).time != 1.0f)
    {
        segments[n][3] = curve.GetKey(keys - 1).value;
        endTimes[n++] = 1.0f;
    }
    // The last segment ends a little past 1, so that t = 1, or a t rounded just above it, still
    // finds a segment.
    endTimes[n - 1] = 1.01f;
    segmentCount = n;
    for (int i = 0; i < n; ++i)
        for (float& c : segments[i])
            c *= scale;
    return true;
}

// The integral up to each segment's start, from the segments' own cubics.
static void FillIntegralCache(EightSegmentCurve& form)
{
    form.integralCache[0] = 0.0f;
    for (int i = 1; i < form.segmentCount; ++i)
    {
        const float* s = form.segments[i - 1];
        const float length = form.endTimes[i - 1] - SegmentStart(form, i - 1);
        form.integralCache[i] = form.integralCache[i - 1] + length * (s[3] + length * (s[2] / 2.0f + length * (s[1] / 3.0f + length * s[0] / 4.0f)));
    }
}

// The cache has to be filled first, since it reads the undivided coefficients.
void EightSegmentCurve::Integrate()
{
    FillIntegralCache(*this);
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 4.0f;
        segments[i][1] /= 3.0f;
        segments[i][2] /= 2.0f;
    }
}

void EightSegmentCurve::DoubleIntegrate()
{
    FillIntegralCache(*this);
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] /= 2.0f;
    }
    float running = 0.0f;
    for (int i = 0; i < segmentCount; ++i)
    {
        // Holds the double integral up to the segment's start. Unlike the integral cache, this sum
        // uses the divided coefficients, so it has to follow the loop above.
        doubleIntegralCache[i] = running;
        const float length = endTimes[i] - SegmentStart(*this, i);
        running += integralCache[i] * length + length * length * Poly(segments[i], length);
    }
}

float EightSegmentCurve::EvaluateIntegrated(float t) const
{
    float x = 0.0f;
    const int i = FindEightSegment(*this, t, x);
    // The integral up to the segment's start plus the part inside it. A t beyond the last end
    // gives a fixed 1.
    return i < 0 ? 1.0f : integralCache[i] + x * Poly(segments[i], x);
}

float EightSegmentCurve::EvaluateDoubleIntegrated(float t) const
{
    float x = 0.0f;
    const int i = FindEightSegment(*this, t, x);
    return i < 0 ? 1.0f : doubleIntegralCache[i] + integralCache[i] * x + x * x * Poly(segments[i], x);
}

MinMaxCurve::MinMaxCurve() : m_Scalar(1.0f), m_MinMaxState(kMinMaxScalar), m_IsOptimized(false)
{
    SetDefaultCurve(m_MaxCurve, 1.0f);
    SetDefaultCurve(m_MinCurve, 0.0f);
    m_MaxForm.Build(m_MaxCurve, 1.0f);
    m_MinForm.Build(m_MinCurve, 1.0f);
}

// An r of 0 gives the minimum and 1 the maximum; the plain scalar ignores both t and r.
float MinMaxCurve::Evaluate(float t, float r)
{
    // Each curve's first key serves as its constant. With m_Scalar 2, first values 0.5 and 3 and r
    // 0.25, the result is 0.75 * 1 + 0.25 * 6 = 2.25.
    if (m_MinMaxState == kMinMaxTwoScalars)
        return (1.0f - r) * (m_Scalar * FirstValue(m_MinCurve)) + r * (m_Scalar * FirstValue(m_MaxCurve));
    if (m_MinMaxState == kMinMaxScalar)
        return m_Scalar;
    // The forms already contain m_Scalar, so they must be rebuilt when it or a curve changes. With
    // a single curve both forms are alike and the blend returns its value for any r.
    if (m_IsOptimized)
        return (1.0f - r) * m_MinForm.Evaluate(t) + r * m_MaxForm.Evaluate(t);
    const float v = m_MaxCurve.Evaluate(t) * m_Scalar;
    if (m_MinMaxState == kMinMaxTwoCurves)
        return r * v + (1.0f - r) * m_MinCurve.Evaluate(t) * m_Scalar;
    return v;
}

// On false one form may be new and the other old, so neither should be used. m_IsOptimized is not
// changed here.
bool MinMaxCurve::BuildTwoSegmentCurves()
{
    if (!m_MaxForm.Build(m_MaxCurve, m_Scalar))
        return false;
    return m_MinForm.Build(UsesMinCurve() ? m_MinCurve : m_MaxCurve, m_Scalar);
}

FloatRange MinMaxCurve::FindMinMax() const
{
    // Starts inverted, so the first value seen sets both ends.
    FloatRange range = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };
    FindCurveMinMax(m_MaxCurve, range);
    if (UsesMinCurve())
        FindCurveMinMax(m_MinCurve, range);
    return { range.minimum * m_Scalar, range.maximum * m_Scalar };
}

bool MinMaxCurve::FitsEightSegments() const
{
    return EightSegmentCurve::Fits(m_MaxCurve) && (!UsesMinCurve() || EightSegmentCurve::Fits(m_MinCurve));
}

// Call it only when FitsEightSegments holds: Build's answer is not passed on, and a curve that
// does not fit leaves its output unchanged.
void MinMaxCurve::BuildEightSegmentCurves(EightSegmentCurve& maxOut, EightSegmentCurve& minOut) const
{
    maxOut.Build(m_MaxCurve, m_Scalar);
    minOut.Build(UsesMinCurve() ? m_MinCurve : m_MaxCurve, m_Scalar);
}

FloatRange MinMaxCurve::FindMinMaxIntegrated() const
{
    if (m_IsOptimized)
        return Union(IntegratedRange(m_MaxForm), IntegratedRange(m_MinForm));
    EightSegmentCurve maxForm, minForm;
    BuildEightSegmentCurves(maxForm, minForm);
    return Union(IntegratedRange(maxForm), IntegratedRange(minForm));
}

FloatRange MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    if (m_IsOptimized)
        return Union(DoubleIntegratedRange(m_MaxForm), DoubleIntegratedRange(m_MinForm));
    EightSegmentCurve maxForm, minForm;
    BuildEightSegmentCurves(maxForm, minForm);
    return Union(DoubleIntegratedRange(maxForm), DoubleIntegratedRange(minForm));
}

// Fills only the pair of forms that fastForms selects, the one Evaluate reads. The fast path needs
// the curve's two-segment forms to be built already.
void IntegratedMinMaxCurve::Build(const MinMaxCurve& curve, bool fastForms, bool twice)
{
    m_Fast = fastForms;
    m_Twice = twice;
    if (fastForms)
    {
        // These are copies, so integrating them leaves the curve's own forms usable for plain
        // values.
        m_Max2 = curve.GetMaxForm();
        m_Min2 = curve.GetMinForm();
        if (twice)
        {
            m_Max2.DoubleIntegrate();
            m_Min2.DoubleIntegrate();
        }
        else
        {
            m_Max2.Integrate();
            m_Min2.Integrate();
        }
        return;
    }
    curve.BuildEightSegmentCurves(m_Max8, m_Min8);
    if (twice)
    {
        m_Max8.DoubleIntegrate();
        m_Min8.DoubleIntegrate();
    }
    else
    {
        m_Max8.Integrate();
        m_Min8.Integrate();
    }
}

float IntegratedMinMaxCurve::Evaluate(float t, float r) const
{
    float maximum, minimum;
    if (m_Fast)
    {
        maximum = m_Twice ? m_Max2.EvaluateDoubleIntegrated(t) : m_Max2.EvaluateIntegrated(t);
        minimum = m_Twice ? m_Min2.EvaluateDoubleIntegrated(t) : m_Min2.EvaluateIntegrated(t);
    }
    else
    {
        maximum = m_Twice ? m_Max8.EvaluateDoubleIntegrated(t) : m_Max8.EvaluateIntegrated(t);
        minimum = m_Twice ? m_Min8.EvaluateDoubleIntegrated(t) : m_Min8.EvaluateIntegrated(t);
    }
    // Blending the two integrals equals integrating the blended curve only while r stays the same
    // over the whole time.
    return (1.0f - r) * minimum + r * maximum;
}

// Widens range by the unscaled curve between its first and last key; a curve without keys adds
// nothing.
void FindCurveMinMax(const AnimationCurve& curve, FloatRange& range)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    Widen(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < keys; ++i)
    {
        float s[4];
        SegmentCubic(curve, i, i + 1, s);
        // The derivative is a3*x^2 + b2*x + c. For a segment 4x - 4x^2, a3 is 0 and b2 is -8, so
        // the linear case gives x = 0.5 and the peak 1, which the keys' values of 0 would miss.
        const float a3 = 3.0f * s[0], b2 = 2.0f * s[1], c = s[2];
        float roots[2];
        int n = 0;
        if (std::fabs(a3) < 1e-5f)
        {
            if (std::fabs(b2) > 1e-5f)
                roots[n++] = -c / b2;
        }
        else
        {
            const float disc = b2 * b2 - 4.0f * a3 * c;
            if (disc >= 0.0f)
            {
                const float root = std::sqrt(disc);
                roots[n++] = (root - b2) * 0.5f / a3;
                roots[n++] = (-root - b2) * 0.5f / a3;
            }
        }
        const float start = curve.GetKey(i).time;
        const float end = curve.GetKey(i + 1).time;
        // Only turning points inside the segment count, as the cubic may turn again outside it.
        for (int k = 0; k < n; ++k)
            if (roots[k] >= 0.0f && start + roots[k] < end)
                Widen(range, Poly(s, roots[k]));
        Widen(range, Poly(s, end - start));
    }
}

// Returns how many entries of roots were set; the rest are untouched. The roots are in no promised
// order, a repeated one can appear twice, and a constant reports none, even when it is zero.
int SolveCubic(double a, double b, double c, double d, float roots[3])
{
    if (std::fabs(a) >= 1e-4)
    {
        const double e = c / a;
        const double f = b / (3.0 * a);
        // Substituting x = y - f removes the square term and leaves y^3 + 3g*y + 2h = 0. The sign
        // of q tells one real root from three distinct ones.
        const double g = e / 3.0 - f * f;
        const double h = f * f * f - e * f / 2.0 + d / (2.0 * a);
        const double q = g * g * g + h * h;
        double x0;
        if (q >= 0.0)
        {
            const double s = std::sqrt(q) - h;
            const double k = std::cbrt(s);
            x0 = k != 0.0 ? -f - g / k + k : -f;
        }
        else
        {
            // A negative q implies a negative g, so m is above zero and the division by it is
            // defined.
            const double m = std::sqrt(-g * g * g);
            const double cm = std::cbrt(m);
            // Rounding can push the argument a hair outside [-1, 1].
            const double arg = std::min(1.0, std::max(-1.0, -h / m));
            // The cosine form gives the largest root. For x^3 - x, g is -1/3 and h is 0, so this
            // is 1.1547 * cos(30 degrees) = 1.
            x0 = (cm - g / cm) * std::cos(std::acos(arg) / 3.0) - f;
        }
        const float r0 = float(x0);
        roots[0] = r0;
        // Dividing the cubic by (x - r0) leaves A*x^2 + B*x + C, which holds the other roots. For
        // x^3 - x and r0 = 1 that is x^2 + x, giving 0 and -1.
        const float A = float(a);
        const float B = r0 * A + float(b);
        const float C = r0 * float(b) + float(c) + r0 * A * r0;
        if (std::fabs(A) < 1e-5f)
        {
            if (std::fabs(B) > 1e-5f)
            {
                roots[1] = -C / B;
                return 2;
            }
            return 1;
        }
        const float D = B * B - 4.0f * A * C;
        if (D < 0.0f)
            return 1;
        const float root = std::sqrt(D);
        roots[1] = (root - B) * 0.5f / A;
        roots[2] = (-B - root) * 0.5f / A;
        return 3;
    }
    // With a cube coefficient this small, dividing by it would be unstable, so the rest is solved
    // as a quadratic, or as a line when B is tiny too.
    const float B = float(b), C = float(c), Dd = float(d);
    if (std::fabs(B) < 1e-5f)
    {
        if (std::fabs(C) > 1e-5f)
        {
            roots[0] = -Dd / C;
            return 1;
        }
        return 0;
    }
    const float D = C * C - 4.0f * B * Dd;
    if (D < 0.0f)
        return 0;
    const float root = std::sqrt(D);
    roots[0] = (root - C) * 0.5f / B;
    roots[1] = (-C - root) * 0.5f / B;
    return 2;
}
