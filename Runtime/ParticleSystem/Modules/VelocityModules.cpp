/*
 * Applies velocity, force and speed-limit curves to particles, either one step at a time or in
 * closed form from each particle's age. The passes share a pattern: find out once whether the
 * curves' space differs from the simulation's, evaluate the axes at the normalized age with random
 * blend factors, normally rebuilt from the particle's seed, then convert and store the vector.
 * Velocity curves go into animatedVelocity and forces into velocity. The speed limit reads the sum
 * of both but writes only velocity, so it acts on whatever has been added before it runs.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Math/AABBUtility.h"

namespace
{
    // Added to the particle's seed, so that force and speed limit draw different numbers for the
    // same particle. Changing a value changes how every seeded effect looks.
    const uint32_t kForceRandomStream = 0x12460F3Bu;
    const uint32_t kClampRandomStream = 0x13371337u;

    // The first three floats of a generator seeded with the particle's seed plus the stream.
    void ThreeRandoms(uint32_t seed, uint32_t stream, float r[3])
    {
        // No factor is stored per particle. The same seed gives the same three numbers on each
        // step, so a particle keeps its place between the minimum and maximum curves for life. The
        // sum is unsigned and may wrap.
        Rand rand(seed + stream);
        for (int k = 0; k < 3; ++k)
            r[k] = rand.GetFloat();
    }

    bool AllInMode(MinMaxCurve* const curves[3], int mode)
    {
        return curves[0]->GetMode() == mode && curves[1]->GetMode() == mode && curves[2]->GetMode() == mode;
    }
    bool AllOptimized(MinMaxCurve* const curves[3])
    {
        return curves[0]->IsOptimized() && curves[1]->IsOptimized() && curves[2]->IsOptimized();
    }
    bool AllRandomModes(MinMaxCurve* const curves[3])
    {
        for (int k = 0; k < 3; ++k)
            if (curves[k]->GetMode() != kMinMaxTwoCurves && curves[k]->GetMode() != kMinMaxTwoScalars)
                return false;
        return true;
    }

    // The three curves' loop, chosen once for the call; a mode-2 axis beside axes of other modes
    // follows its max form only, and a mode-0 axis among curve axes its keys.
    enum CurveLoop { kConstants, kBlendedForms, kMaxForms, kKeys };
    // Constants come first because they need neither age nor random numbers. A single axis that is
    // not optimized sends all three to the keys.
    CurveLoop ChooseLoop(MinMaxCurve* const curves[3])
    {
        if (AllInMode(curves, kMinMaxScalar))
            return kConstants;
        if (AllOptimized(curves))
            return AllRandomModes(curves) ? kBlendedForms : kMaxForms;
        return kKeys;
    }

    // The loop must come from ChooseLoop for the same three curves: the optimized forms are read
    // here without another check.
    float AxisValue(CurveLoop loop, MinMaxCurve& curve, float t, float r)
    {
        switch (loop)
        {
            case kConstants:
                return curve.GetScalar();
            case kBlendedForms:
                // With r = 0.25, a minimum of 2 and a maximum of 6 this gives 0.75 * 2 + 0.25 * 6
                // = 3.
                return (1.0f - r) * curve.GetMinForm().Evaluate(t) + r * curve.GetMaxForm().Evaluate(t);
            case kMaxForms:
                return curve.GetMaxForm().Evaluate(t);
            default:
            {
                // Keys are stored unscaled and need the scalar. With scalar 4, a maximum key value
                // of 1, a minimum of 0.5 and r = 0.25, the blend is 0.25 * 4 + 0.75 * 0.5 * 4 =
                // 2.5.
                const float value = curve.GetMaxCurve().Evaluate(t) * curve.GetScalar();
                if (curve.GetMode() == kMinMaxTwoCurves)
                    return r * value + (1.0f - r) * curve.GetMinCurve().Evaluate(t) * curve.GetScalar();
                return value;
            }
        }
    }

    // Moves a magnitude m above the limit c towards it by the fraction d: m = 10, c = 4, d = 0.25
    // gives 1 + 7.5 = 8.5. With d = 1 the result is the limit itself, with d = 0 nothing changes.
    float Damp(float m, float c, float d) { return m > c ? c * d + m * (1.0f - d) : m; }
}

void VelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first,
    int end)
{
    Matrix4x4f m;
    const bool convert = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    const CurveLoop loop = ChooseLoop(curves);
    // Every particle gets the same vector, so it is built and converted once outside the loop.
    if (loop == kConstants)
    {
        Vector3f v(m_X.GetScalar(), m_Y.GetScalar(), m_Z.GetScalar());
        if (convert)
            v = m.MultiplyVector3(v);
        for (int i = first; i < end; ++i)
            ps.animatedVelocity[i] = ps.animatedVelocity[i] + v;
        return;
    }
    for (int i = first; i < end; ++i)
    {
        const float t = ps.GetNormalizedAge(i);
        float r[3];
        ThreeRandoms(ps.randomSeed[i], kVelocityRandomStream, r);
        Vector3f v(AxisValue(loop, m_X, t, r[0]), AxisValue(loop, m_Y, t, r[1]), AxisValue(loop, m_Z, t, r[2]));
        if (convert)
            v = m.MultiplyVector3(v);
        ps.animatedVelocity[i] = ps.animatedVelocity[i] + v;
    }
}

// Works from the age alone and adds to position and animatedVelocity. A second call without
// putting the particles back to their state at birth would count the whole displacement twice.
void VelocityModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps)
{
    Matrix4x4f m;
    const bool convert = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    const bool fast = AllOptimized(curves);
    IntegratedMinMaxCurve integrals[3];
    // The integrals depend on the curves alone, so one build serves all particles. The last
    // argument chooses the double integral, which only forces need.
    for (int k = 0; k < 3; ++k)
        integrals[k].Build(*curves[k], fast, false);
    const int count = ps.GetParticleCount();
    for (int i = 0; i < count; ++i)
    {
        const float t = ps.GetNormalizedAge(i);
        const float lifetime = ps.startLifetime[i];
        float r[3];
        ThreeRandoms(ps.randomSeed[i], kVelocityRandomStream, r);
        Vector3f value, offset;
        for (int k = 0; k < 3; ++k)
        {
            value[k] = curves[k]->Evaluate(t, r[k]);
            // The integral runs over normalized age, so the lifetime turns it into a distance. A
            // constant 3 at half of a 4 second life integrates to 1.5 and gives 6, which is 3
            // units a second for 2 seconds.
            offset[k] = lifetime * integrals[k].Evaluate(t, r[k]);
        }
        if (convert)
        {
            value = m.MultiplyVector3(value);
            offset = m.MultiplyVector3(offset);
        }
        ps.position[i] = ps.position[i] + offset;
        ps.animatedVelocity[i] = ps.animatedVelocity[i] + value;
    }
}

namespace
{
    // The box of (minimum, maximum) brought into the system's local space.
    void ToLocalSpace(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld)
    {
        Matrix4x4f worldToLocal;
        // A matrix without an inverse leaves the box as it was.
        if (!Matrix4x4f::InvertAffine(localToWorld, worldToLocal))
            return;
        AABB box(MinMaxAABB(minimum, maximum)), local;
        TransformAABB(box, worldToLocal, local);
        minimum = local.GetMin();
        maximum = local.GetMax();
    }
}

void VelocityModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float maxLifetime) const
{
    const MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    for (int k = 0; k < 3; ++k)
    {
        // The range is per unit of lifetime: -1 to 2 with a longest lifetime of 5 becomes -5 to
        // 10. The outputs are overwritten, not merged with what they held.
        const FloatRange range = curves[k]->FindMinMaxIntegrated();
        minimum[k] = range.minimum * maxLifetime;
        maximum[k] = range.maximum * maxLifetime;
    }
    if (m_InWorldSpace)
        ToLocalSpace(minimum, maximum, localToWorld);
}

// The factors come from the seed whatever m_RandomizePerFrame says, since a force redrawn on each
// step has no closed form.
void ForceModule::UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps)
{
    Matrix4x4f m;
    const bool convert = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    const bool fast = AllOptimized(curves);
    IntegratedMinMaxCurve once[3], twice[3];
    for (int k = 0; k < 3; ++k)
    {
        once[k].Build(*curves[k], fast, false);
        twice[k].Build(*curves[k], fast, true);
    }
    const int count = ps.GetParticleCount();
    for (int i = 0; i < count; ++i)
    {
        const float t = ps.GetNormalizedAge(i);
        const float lifetime = ps.startLifetime[i];
        float r[3];
        ThreeRandoms(ps.randomSeed[i], kForceRandomStream, r);
        Vector3f dv, dp;
        for (int k = 0; k < 3; ++k)
        {
            // A constant force of 2 at half of a 4 second life gives dv = 4 * 1 = 4 and dp = 16 *
            // 0.25 = 4, matching a * t and a * t * t / 2 at t = 2.
            dv[k] = lifetime * once[k].Evaluate(t, r[k]);
            dp[k] = lifetime * lifetime * twice[k].Evaluate(t, r[k]);
        }
        if (convert)
        {
            dv = m.MultiplyVector3(dv);
            dp = m.MultiplyVector3(dp);
        }
        // Only the force's own share of the movement is added; the distance covered by the start
        // velocity is not in it.
        ps.position[i] = ps.position[i] + dp;
        ps.velocity[i] = ps.velocity[i] + dv;
    }
}

void ForceModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float maxLifetime) const
{
    const MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    // Integrating twice over normalized age takes the lifetime squared: a maximum of 0.5 with
    // lifetime 3 reaches 4.5.
    const float square = maxLifetime * maxLifetime;
    for (int k = 0; k < 3; ++k)
    {
        const FloatRange range = curves[k]->FindMinMaxDoubleIntegrated();
        minimum[k] = range.minimum * square;
        maximum[k] = range.maximum * square;
    }
    if (m_InWorldSpace)
        ToLocalSpace(minimum, maximum, localToWorld);
}

void ForceModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first,
    int end, float dt)
{
    Matrix4x4f m;
    const bool convert = GetTransformationMatrix(m, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    MinMaxCurve* const curves[3] = { &m_X, &m_Y, &m_Z };
    const CurveLoop loop = m_RandomizePerFrame ? kKeys : ChooseLoop(curves);
    for (int i = first; i < end; ++i)
    {
        const float t = ps.GetNormalizedAge(i);
        float r[3];
        // These draws advance one generator shared by the whole module, so a particle's force
        // depends on how many particles were handled before it.
        if (m_RandomizePerFrame)
            for (float& value : r)
                value = m_Random.GetFloat();
        else
            ThreeRandoms(ps.randomSeed[i], kForceRandomStream, r);
        Vector3f f;
        // The keys case uses the curve's own Evaluate here, so AxisValue's key branch serves
        // VelocityModule::Update alone.
        if (m_RandomizePerFrame)
            f = Vector3f(m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]), m_Z.Evaluate(t, r[2]));
        else if (loop == kKeys)
            f = Vector3f(m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]), m_Z.Evaluate(t, r[2]));
        else
            f = Vector3f(AxisValue(loop, m_X, t, r[0]), AxisValue(loop, m_Y, t, r[1]), AxisValue(loop, m_Z, t, r[2]));
        if (convert)
            f = m.MultiplyVector3(f);
        ps.velocity[i] = ps.velocity[i] + f * dt;
    }
}

void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
    int first, int end)
{
    const float d = m_Dampen;
    if (!m_SeparateAxis)
    {
        for (int i = first; i < end; ++i)
        {
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const float c = EvaluateModuleCurve(m_Magnitude, ps.GetNormalizedAge(i), Rand::FirstFloat(ps.randomSeed[i] + kClampRandomStream));
            const float speed = Magnitude(v);
            // Avoids dividing by a speed near zero. Such a particle counts as at rest.
            const Vector3f n = speed > 1e-5f ? v / speed : Vector3f::zero;
            // Taking animatedVelocity off again makes the sum come out at the damped speed.
            // Velocity 8 plus animated 2 with limit 4 and dampen 0.5 damps 10 to 7, so 5 is
            // stored.
            ps.velocity[i] = n * Damp(speed, c, d) - ps.animatedVelocity[i];
        }
        return;
    }
    // The limits apply in their own space: the velocity goes there and comes back.
    Matrix4x4f toSimulation, toLimits;
    const bool convert = GetTransformationMatrices(toSimulation, toLimits, !roState.moveWithTransform, m_InWorldSpace, state.localToWorld);
    for (int i = first; i < end; ++i)
    {
        Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
        if (convert)
            v = toLimits.MultiplyVector3(v);
        const float t = ps.GetNormalizedAge(i);
        float r[3];
        ThreeRandoms(ps.randomSeed[i], kClampRandomStream, r);
        const float limits[3] = { m_X.Evaluate(t, r[0]), m_Y.Evaluate(t, r[1]), m_Z.Evaluate(t, r[2]) };
        for (int k = 0; k < 3; ++k)
        {
            // Damp works on magnitudes, so the sign is put back afterwards: -6 with limit 2 and
            // full dampen becomes -2.
            const float sign = v[k] < 0.0f ? -1.0f : 1.0f;
            v[k] = sign * Damp(std::fabs(v[k]), limits[k], d);
        }
        // Must precede the subtraction below, because animatedVelocity is in simulation space.
        if (convert)
            v = toSimulation.MultiplyVector3(v);
        ps.velocity[i] = v - ps.animatedVelocity[i];
    }
}

void ClampVelocityModule::CheckConsistency()
{
    // The negated test also catches NaN, which becomes 0; 1.5 becomes 1.
    m_Dampen = !(m_Dampen >= 0.0f) ? 0.0f : std::min(m_Dampen, 1.0f);
    // A negative limit would let Damp push a speed through zero and turn the particle round. NaN
    // fails the comparison and becomes 0 as well.
    for (MinMaxCurve* curve : { &m_X, &m_Y, &m_Z, &m_Magnitude })
        curve->SetScalar(curve->GetScalar() > 0.0f ? curve->GetScalar() : 0.0f);
}
