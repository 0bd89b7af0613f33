/*
 * Applies curves and gradients over a particle's age or speed to the particle arrays. The modules
 * share EvaluateModuleCurve for curves and GradientSampler for colours, and each loops over a
 * range of particles. A particle's random blend comes from its own seed plus a stream offset, so
 * it stays the same from frame to frame without being stored. Rotation results are added to what
 * is there, while sizes and colours are multiplied, so several modules can stack on one array that
 * the caller has filled beforehand.
 */
#include "Runtime/ParticleSystem/Modules/CurveModules.h"

#include <cmath>
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
    // The two tints use different offsets so that one particle draws a separate byte for each from
    // the same seed.
    const uint32_t kColorRandomStream = 0x591BC05Cu;
    const uint32_t kColorBySpeedRandomStream = 0x40EB95E4u;

    // The top 8 bits of the first 23-bit output of a generator seeded with seed + stream.
    uint32_t RandomByte(uint32_t seed, uint32_t stream) { return (Rand::FirstValue(seed + stream) >> 15) & 0xFFu; }

    // Adding 1 to g makes 255 an exact identity: 200 * 256 >> 8 is 200, while g = 127 gives 200 *
    // 128 >> 8 = 100 and g = 0 gives 0.
    uint8_t Tint(uint8_t c, uint8_t g) { return uint8_t((uint32_t(c) * (uint32_t(g) + 1u)) >> 8); }

    // The gradient's colour at t with a particle's byte, through the fixed-point tables in the
    // gradient modes.
    struct GradientSampler
    {
        // Builds the tables once per sampler, so create it outside the particle loop.
        explicit GradientSampler(const MinMaxGradient& gradient) : m_Gradient(gradient) { gradient.InitializeOptimized(m_Max, m_Min); }

        ColorRGBA32 At(float t, uint32_t randomByte) const
        {
            const int mode = m_Gradient.GetMode();
            if (mode == kGradientGradient)
                return EvaluateGradientTable(m_Max, t);
            if (mode == kGradientTwoGradients)
                return BlendPackedColors(EvaluateGradientTable(m_Min, t), EvaluateGradientTable(m_Max, t), randomByte);
            // The modes without a gradient table end up here.
            return m_Gradient.Evaluate(t, randomByte);
        }
        bool UsesRandom() const { return m_Gradient.GetMode() == kGradientTwoColors || m_Gradient.GetMode() == kGradientTwoGradients; }

        // Held by reference, so the gradient must outlive the sampler.
        const MinMaxGradient& m_Gradient;
        GradientTable m_Max, m_Min;
    };

    void TintColors(const GradientSampler& sampler, const ParticleSystemParticles& ps, ColorRGBA32* colors, int i, float t, uint32_t stream)
    {
        // The generator is seeded just for modes that blend by the byte; the others get 0.
        const uint32_t b = sampler.UsesRandom() ? RandomByte(ps.randomSeed[i], stream) : 0u;
        const ColorRGBA32 g = sampler.At(t, b);
        ColorRGBA32& c = colors[i];
        c = ColorRGBA32(Tint(c.r, g.r), Tint(c.g, g.g), Tint(c.b, g.b), Tint(c.a, g.a));
    }
}

float EvaluateModuleCurve(MinMaxCurve& curve, float t, float r)
{
    const int mode = curve.GetMode();
    if (mode == kMinMaxScalar)
        return curve.GetScalar();
    // The fast forms are used without GetScalar, so the scalar must already be part of them for
    // both paths to agree.
    if (curve.IsOptimized())
    {
        if (mode == kMinMaxTwoCurves || mode == kMinMaxTwoScalars)
            return (1.0f - r) * curve.GetMinForm().Evaluate(t) + r * curve.GetMaxForm().Evaluate(t);
        return curve.GetMaxForm().Evaluate(t);
    }
    // The keys are relative and the scalar scales them. With a max key value of 0.5, a min key
    // value of 0.1, a scalar of 10 and r = 0.25, the blend is 0.25 * 5 + 0.75 * 1 = 2.
    const float value = curve.GetMaxCurve().Evaluate(t) * curve.GetScalar();
    if (mode == kMinMaxTwoCurves)
        return r * value + (1.0f - r) * curve.GetMinCurve().Evaluate(t) * curve.GetScalar();
    return value;
}

void RotationModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps, int first, int end)
{
    if (!ps.GetUsesRotationalSpeed())
        return;
    // Adds instead of assigning, so this and RotationBySpeedModule can both contribute.
    // InitialModule::ApplyGravity must have cleared the speeds earlier in the step, or they would
    // pile up.
    for (int i = first; i < end; ++i)
        ps.rotationalSpeed[i] += EvaluateModuleCurve(m_Curve, ps.GetNormalizedAge(i), ps.GetParticleRandom(i, kRotationRandomStream));
}

void RotationModule::UpdateProcedural(const ParticleSystemState&, ParticleSystemParticles& ps)
{
    IntegratedMinMaxCurve integral;
    integral.Build(m_Curve, m_Curve.IsOptimized(), false);
    const int count = ps.GetParticleCount();
    for (int i = 0; i < count; ++i)
    {
        // The same stream as in Update, so a particle gets the same blend in both paths.
        const float r = ps.GetParticleRandom(i, kRotationRandomStream);
        // The integral runs over normalized age, and startLifetime turns it back into seconds. A
        // constant 90 at age 0.5 of a 4 second life gives 45 * 4 = 180. This adds the whole turn
        // since birth, so it must run once on particles that still hold their start rotation.
        ps.rotation[i] += ps.startLifetime[i] * integral.Evaluate(ps.GetNormalizedAge(i), r);
    }
}

void SizeModule::Update(const ParticleSystemParticles& ps, float* sizes, int first, int end)
{
    // A negative curve value would flip the size, so it counts as 0.
    for (int i = first; i < end; ++i)
        sizes[i] *= std::max(EvaluateModuleCurve(m_Curve, ps.GetNormalizedAge(i), ps.GetParticleRandom(i, kSizeRandomStream)), 0.0f);
}

float SpeedRangeModule::SpeedInput(const ParticleSystemParticles& ps, int i, float scale, float offset) const
{
    // Uses the velocity as it stands at the call, so modules that change velocity or
    // animatedVelocity count only if they ran before.
    const float w = offset + scale * Magnitude(ps.velocity[i] + ps.animatedVelocity[i]);
    return w < 0.0f ? 0.0f : std::min(w, 1.0f);
}

void SizeBySpeedModule::Update(const ParticleSystemParticles& ps, float* sizes, int first, int end)
{
    float scale = 0.0f, offset = 0.0f;
    RangeToScaleOffset(m_Range.x, m_Range.y, scale, offset);
    for (int i = first; i < end; ++i)
        sizes[i] *= std::max(EvaluateModuleCurve(m_Curve, SpeedInput(ps, i, scale, offset), ps.GetParticleRandom(i, kSizeBySpeedRandomStream)), 0.0f);
}

void RotationBySpeedModule::Update(const ParticleSystemReadOnlyState&, const ParticleSystemState&, ParticleSystemParticles& ps, int first, int end)
{
    if (!ps.GetUsesRotationalSpeed())
        return;
    float scale = 0.0f, offset = 0.0f;
    RangeToScaleOffset(m_Range.x, m_Range.y, scale, offset);
    for (int i = first; i < end; ++i)
        ps.rotationalSpeed[i] += EvaluateModuleCurve(m_Curve, SpeedInput(ps, i, scale, offset), ps.GetParticleRandom(i, kRotationBySpeedRandomStream));
}

void ColorModule::UpdateRenderColors(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end)
{
    const GradientSampler sampler(m_Gradient);
    for (int i = first; i < end; ++i)
        TintColors(sampler, ps, colors, i, ps.GetNormalizedAge(i), kColorRandomStream);
}

void ColorBySpeedModule::UpdateRenderColors(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end)
{
    const GradientSampler sampler(m_Gradient);
    // CheckConsistency keeps the ends apart, so the divisor is not zero. A range of 2 to 6 gives
    // scale 0.25 and offset -0.5: speed 5 maps to 0.75, and speed 8 maps to 1.5, which is clamped
    // to 1.
    const float scale = 1.0f / (m_Range.y - m_Range.x);
    const float offset = -m_Range.x / (m_Range.y - m_Range.x);
    for (int i = first; i < end; ++i)
    {
        float t = Magnitude(ps.velocity[i] + ps.animatedVelocity[i]) * scale + offset;
        t = t < 0.0f ? 0.0f : std::min(t, 1.0f);
        TintColors(sampler, ps, colors, i, t, kColorBySpeedRandomStream);
    }
}
