/*
 * Places newborn particles at random points between an inner limit and the surface of an
 * ellipsoid, then gives them velocity, spin and look. InitParticles walks the new tail of the
 * array and grows the emitter's bounds, while InitParticle fills one particle from a shared legacy
 * generator. The order of the draws is part of the result: adding, dropping or moving one changes
 * the values that follow.
 */
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"

#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
    const float kPi = 3.14159265358979f;

    Vector3f SafeNormalize(const Vector3f& v)
    {
        // A zero ellipsoid gives a zero offset; returning zero for it keeps a division by zero out
        // of the velocity.
        const float length = Magnitude(v);
        return length > 1e-5f ? v / length : Vector3f::zero;
    }
}

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Ellipsoid(1.0f, 1.0f, 1.0f), m_MinEmitterRange(0.0f)
{
}

void EllipsoidParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstNew)
{
    const float dt = FrameDeltaTime();
    for (size_t i = size_t(std::max(firstNew, 0)); i < particles.size(); ++i)
    {
        InitParticle(particles[i], velocity, rotation, dt);
        m_Info.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(LegacyParticle& p, const Vector3f& velocity, const Matrix3x3f& rotation, float dt)
{
    Rand& rand = GetLegacyRandomGenerator(kEllipsoidParticleEmitterRandom);
    InitParticleEnergy(rand, p, dt);
    InitParticlePathPoint(rand, p, velocity, dt);

    const float u0 = rand.GetFloat();
    // A uniform z in -1..1 with a uniform angle spreads directions evenly over the sphere.
    const float z = (1.0f - u0) - u0;
    const float angle = (1.0f - rand.GetFloat()) * 2.0f * kPi;
    // The cube root evens out density by volume, so a minimum of 0.5 starts at radius 0.79.
    const float radius = std::pow(RangedRandom(rand, m_MinEmitterRange, 1.0f), 0.33333334f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vector3f offset(r * std::cos(angle) * m_Ellipsoid.x * radius, r * std::sin(angle) * m_Ellipsoid.y * radius, z * m_Ellipsoid.z * radius);
    p.position += rotation.MultiplyVector3(offset);

    p.velocity = velocity;
    InitParticleRandomVelocity(rand, p, rotation);
    InitParticleSpin(rand, p);

    const Vector3f d1 = SafeNormalize(Vector3f(offset.z, 0.0f, -offset.x));
    const Vector3f d2 = SafeNormalize(Vector3f(offset.x, 0.0f, -offset.y));
    const Vector3f d3 = SafeNormalize(offset);
    p.velocity += rotation.MultiplyVector3(d1 * m_TangentVelocity.x);
    p.velocity += rotation.MultiplyVector3(d2 * m_TangentVelocity.y);
    p.velocity += rotation.MultiplyVector3(d3 * m_TangentVelocity.z);
    InitParticleLook(rand, p);
}

KESTO_IMPLEMENT_OBJECT_CLASS(EllipsoidParticleEmitter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(EllipsoidParticleEmitter, nullptr, nullptr, nullptr)
