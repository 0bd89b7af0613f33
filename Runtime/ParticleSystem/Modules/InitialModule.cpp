/*
 * Gives particles their start values and begins each simulation step for them. InitNewParticles
 * fills slots that already exist, while EmitProcedural works out a recorded batch at its present
 * age and appends the particles still alive. Both take their values from m_Random, which Reseed
 * sets, so the order of the draws decides what each particle looks like. ApplyGravity must run
 * before the modules that add to the animated velocity or rotational speed, because it clears
 * both.
 */
#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

InitialModule::InitialModule()
    : ParticleSystemModule(true), m_GravityModifier(0.0f), m_InheritVelocity(0.0f), m_MaxNumParticles(1000), m_Random(0)
{
}

void InitialModule::InitNewParticles(const ParticleSystemReadOnlyState& roState, ParticleSystemState&, ParticleSystemParticles& ps,
    const Matrix4x4f& emission, int first, float cycleTime)
{
    // The curves take the cycle time as a share of the cycle, so the length must not be zero.
    const float t = cycleTime / roState.lengthInSec;
    const Vector3f origin = emission.GetPosition();
    const Vector3f forward = emission.GetAxisZ();
    const int count = ps.GetParticleCount();
    for (int i = first; i < count; ++i)
    {
        // One draw feeds the colour byte and every start curve; the second is the seed.
        const uint32_t v = m_Random.Get();
        // These are the top 8 of the same 23 bits that make u, so colour and the start curves vary
        // together: low bits of 0x400000 give byte 128, half way.
        const uint32_t colorByte = (v >> 15) & 255u;
        const float u = float(v & 0x007FFFFFu) * Rand::kFloatScale;
        const ColorRGBA32 color = m_Color.Evaluate(t, colorByte);
        const float size = m_Size.Evaluate(t, u);
        // A curve can dip below zero, and a negative lifetime would mean a particle that is dead
        // at birth.
        const float lifetime = std::max(m_Lifetime.Evaluate(t, u), 0.0f);
        const float rotation = m_Rotation.Evaluate(t, u);
        ps.position[i] = origin;
        // This is just the emission's forward axis; the start speed curve is not applied here.
        ps.velocity[i] = forward;
        ps.animatedVelocity[i] = Vector3f::zero;
        ps.lifetime[i] = lifetime;
        ps.startLifetime[i] = lifetime;
        ps.size[i] = std::max(size, 0.0f);
        ps.rotation[i] = rotation;
        // Optional arrays are written only when the particles carry them.
        if (ps.GetUsesRotationalSpeed())
            ps.rotationalSpeed[i] = 0.0f;
        ps.color[i] = color;
        ps.randomSeed[i] = m_Random.Get();
        if (ps.GetUsesAxisOfRotation())
            ps.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < ps.GetNumEmitAccumulators(); ++k)
            ps.emitAccumulator[k][i] = 0.0f;
    }
}

void InitialModule::EmitProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
    const EmissionCommand& command)
{
    const float t = command.emitTime / roState.lengthInSec;
    // Particles simulated in local space start at its origin; the others need the system's place
    // in the world.
    const Matrix4x4f& m = roState.moveWithTransform ? Matrix4x4f::identity : state.localToWorld;
    const Vector3f origin = m.GetPosition();
    const Vector3f forward = m.GetAxisZ();
    for (int i = 0; i < command.count; ++i)
    {
        const uint32_t v = m_Random.Get();
        const uint32_t colorByte = (v >> 15) & 255u;
        const float u = float(v & 0x007FFFFFu) * Rand::kFloatScale;
        const ColorRGBA32 color = m_Color.Evaluate(t, colorByte);
        const float size = m_Size.Evaluate(t, u);
        const float lifetime = std::max(m_Lifetime.Evaluate(t, u), 0.0f);
        const float rotation = m_Rotation.Evaluate(t, u);
        // The first continuousCount particles were born one after another, so each is older than
        // the one before by spacingStep; the rest share the batch's age. With lifetime 5, age 2,
        // fraction 0.5 and step 0.1, particle 3 has 5 - 2 - 0.35 = 2.65 left.
        const float remaining = i < command.continuousCount
            ? lifetime - command.age - (float(i) + command.fraction) * command.spacingStep
            : lifetime - command.age;
        if (remaining < 0.0f)
            continue;
        // Slots are made for survivors alone, so k can fall behind i.
        const int k = ps.GetParticleCount();
        ps.Resize(k + 1);
        ps.position[k] = origin;
        ps.velocity[k] = forward;
        ps.animatedVelocity[k] = Vector3f::zero;
        ps.lifetime[k] = remaining;
        // Keeps the full lifetime beside the remaining one, since the normalized age depends on
        // both.
        ps.startLifetime[k] = lifetime;
        ps.size[k] = std::max(size, 0.0f);
        ps.rotation[k] = rotation;
        if (ps.GetUsesRotationalSpeed())
            ps.rotationalSpeed[k] = 0.0f;
        ps.color[k] = color;
        ps.randomSeed[k] = m_Random.Get();
        if (ps.GetUsesAxisOfRotation())
            ps.axisOfRotation[k] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int a = 0; a < ps.GetNumEmitAccumulators(); ++a)
            ps.emitAccumulator[a][k] = 0.0f;
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const
{
    const Vector3f g = state.worldGravity * m_GravityModifier;
    // Transformed as a vector, so the system's position has no effect on gravity.
    return roState.moveWithTransform ? state.worldToLocal.MultiplyVector3(g) : g;
}

void InitialModule::ApplyGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
    int first, int end, float dt) const
{
    const Vector3f d = GetGravity(roState, state) * dt;
    // Skips the loop when the change in velocity is under 0.0001, as with a gravity modifier of 0.
    if (SqrMagnitude(d) >= 1e-8f)
        for (int i = first; i < end; ++i)
            ps.velocity[i] = ps.velocity[i] + d;
    // Outside the test above on purpose of order: later modules add to these values, so they must
    // be cleared even when there is no gravity.
    for (int i = first; i < end; ++i)
        ps.animatedVelocity[i] = Vector3f::zero;
    if (ps.GetUsesRotationalSpeed())
        for (int i = first; i < end; ++i)
            ps.rotationalSpeed[i] = 0.0f;
}

void InitialModule::Reseed(const ParticleSystemReadOnlyState& roState)
{
    // A seed of 0 stands for an automatic one; any other value makes the draws repeatable.
    m_Random.SetSeed(roState.randomSeed != 0 ? roState.randomSeed : NextAutomaticRandomSeed());
}

void InitialModule::CheckConsistency()
{
    // NaN goes to the lower bound like the values below it.
    const float lifetime = m_Lifetime.GetScalar();
    // Limits the scalar alone; the curve's keys can still bring a lifetime below 0.05, which is
    // why the emitting code clamps again.
    m_Lifetime.SetScalar(!(lifetime >= 0.05f) ? 0.05f : std::min(lifetime, 1e8f));
    const float size = m_Size.GetScalar();
    m_Size.SetScalar(!(size >= 0.0f) ? 0.0f : size);
    m_MaxNumParticles = std::max(m_MaxNumParticles, 0);
}
