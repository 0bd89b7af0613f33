/*
 * Advances living particles by one time step and decides when their game object may be destroyed.
 * UpdateAnimator handles the empty array and the autodestruct state, then resets the bounds and
 * lets UpdateParticles age, recolour and move each particle and rebuild those bounds. Dead
 * particles are removed during the same pass, which does not preserve the order of the array.
 */
#include "Runtime/LegacyParticles/ParticleAnimator.h"

#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

// With these defaults growth and damping both work out to a factor of 1 and no force acts, so a
// new animator only ages, colours, moves and spins particles. The colour stays white while alpha
// rises from 10 to 255 and falls back.
ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_DoesAnimateColor(true),
      m_ColorAnimation{ ColorRGBA32(255, 255, 255, 10), ColorRGBA32(255, 255, 255, 180), ColorRGBA32(255, 255, 255, 255),
          ColorRGBA32(255, 255, 255, 180), ColorRGBA32(255, 255, 255, 10) },
      m_WorldRotationAxis(Vector3f::zero), m_LocalRotationAxis(Vector3f::zero), m_SizeGrow(0.0f), m_RndForce(Vector3f::zero),
      m_Force(Vector3f::zero), m_Damping(1.0f), m_StopSimulation(false), m_Autodestruct(kAutodestructOff)
{
}

void ParticleAnimator::GetColorAnimation(ColorRGBA out[kColorKeys]) const
{
    for (int i = 0; i < kColorKeys; ++i)
        out[i] = m_ColorAnimation[i].ToColorRGBA();
}

void ParticleAnimator::SetColorAnimation(const ColorRGBA in[kColorKeys])
{
    for (int i = 0; i < kColorKeys; ++i)
        m_ColorAnimation[i] = ConvertColorToRGBA32(in[i]);
}

// True once particles have been seen, or when the emitter has emitted before and has now stopped.
// UpdateAnimator asks only while the array is empty.
bool ParticleAnimator::CheckAutodestruct(const ParticleEmitterInfo& info) const
{
    // The player always plays.
    return m_Autodestruct != kAutodestructOff &&
        (m_Autodestruct == kAutodestructSeenParticles || (info.hasEverEmitted && !info.emittingNow));
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (CheckAutodestruct(info))
            if (Kesto::GameObject* go = GetGameObjectPtr())
                ScheduleDelayedDestroy(go, -100.0f);
        return;
    }
    // Comes before the stop check, so a stopped animator still records that particles existed.
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructSeenParticles;
    if (m_StopSimulation)
        return;
    info.ResetBounds();
    UpdateParticles(particles, info, deltaTime);
    // Upper bound for the drawn size. Growing particles are largest at the end of the longest
    // life: size 2, growth 1 and energy 3 give 2 * 2^3 = 16. Shrinking ones are largest at birth.
    info.maxParticleSize = m_SizeGrow < 0.0f ? info.maxEmitterParticleSize
                                             : info.maxEmitterParticleSize * std::pow(m_SizeGrow + 1.0f, info.maxEnergy);
}

ColorRGBA32 ParticleAnimator::BlendColor(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t w)
{
    ColorRGBA32 out;
    for (int k = 0; k < 4; ++k)
    {
        // Rounding down matters for falling channels: from 1 to 0 with w = 1 the product is -1,
        // which floors to -1 and gives 0, where plain division would leave 1.
        const int delta = (int(c1[k]) - int(c0[k])) * int(w);
        // The floor of a signed product over 256 (an arithmetic shift).
        out[k] = uint8_t(int(c0[k]) + (delta >= 0 ? delta / 256 : -((-delta + 255) / 256)));
    }
    return out;
}

void ParticleAnimator::UpdateParticles(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    Vector3f axis;
    // The axis must be in the same space as the velocities, so either the local or the world part
    // is converted before the two are added.
    if (info.useWorldSpace)
        axis = m_WorldRotationAxis + (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
    else
        axis = (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis) + m_LocalRotationAxis;
    const Vector3f a = axis * deltaTime;
    // Powers of the time step make damping and growth independent of the frame rate: two steps of
    // 0.5 s multiply to the same factor as one of 1 s.
    const float damp = std::pow(m_Damping, deltaTime);
    const float grow = std::pow(m_SizeGrow + 1.0f, deltaTime);
    const Vector3f fc = m_Force * deltaTime;
    const Vector3f rc = m_RndForce * deltaTime;
    // Reversed because remaining energy falls from full to zero, so the lookup below starts at the
    // last entry and ends at the first.
    const ColorRGBA32 keys[kColorKeys] = { m_ColorAnimation[4], m_ColorAnimation[3], m_ColorAnimation[2], m_ColorAnimation[1], m_ColorAnimation[0] };
    Rand& rand = GetLegacyRandomGenerator(kParticleAnimatorRandom);

    size_t n = particles.size();
    for (size_t i = 0; i < n;)
    {
        LegacyParticle& p = particles[i];
        p.energy -= deltaTime;
        // Written as a negation so that a NaN energy also removes the particle. The last live
        // particle takes its place and i stays put, so that one is updated in this pass too.
        if (!(p.energy > 0.0f))
        {
            p = particles[n - 1];
            --n;
            continue;
        }
        if (m_DoesAnimateColor)
        {
            // A NaN or negative ratio would index outside the keys: clamp the index to 0..3.
            float f = std::min(4.0f * p.energy / p.startEnergy, 4.0f - 1e-5f);
            if (!(f >= 0.0f))
                f = 0.0f;
            // With 0.625 of the energy left f is 2.5, so k is 2 and w is 128, about halfway
            // between keys 2 and 3.
            const uint32_t k = uint32_t(f);
            const uint32_t w = uint32_t((f - float(k)) * 255.0f + 0.5f);
            p.color = BlendColor(keys[k], keys[k + 1], w);
        }
        Vector3f v = p.velocity * damp + fc;
        for (int c = 0; c < 3; ++c)
        {
            const float u = rand.GetFloat();
            // Equals rc * (1 - 2u), a value between -rc and rc: u = 0.25 with rc = 2 adds 1.
            v[c] += u * -rc[c] + (1.0f - u) * rc[c];
        }
        // Adding the cross product turns the velocity by a small angle about the axis. The
        // position then uses this new velocity.
        p.velocity = v + Cross(a, v);
        p.position = p.position + p.velocity * deltaTime;
        p.size = p.size * grow;
        info.Encapsulate(p.position);
        p.rotation = p.rotation + p.angularVelocity * deltaTime;
        ++i;
    }
    // n is at most the old size, so this only cuts off the tail and exposes no uninitialized
    // particles.
    particles.resize_uninitialized(n);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ParticleAnimator)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ParticleAnimator, nullptr, nullptr, nullptr)
