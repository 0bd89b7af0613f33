/*
 * Declares an emitter shaped by three radii and an inner limit, both stored with the object and
 * read whenever a particle is born.
 */
#pragma once

#include "Runtime/LegacyParticles/ParticleEmitter.h"

// Emits inside an ellipsoid shell around the emitter, with velocities along its tangents.
class EllipsoidParticleEmitter : public ParticleEmitter
{
    KESTO_DECLARE_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15, false)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Particles before firstNew are left as they are.
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstNew) override;
    void InitParticle(LegacyParticle& p, const Vector3f& velocity, const Matrix3x3f& rotation, float dt);

    const Vector3f& GetEllipsoid() const { return m_Ellipsoid; }
    void SetEllipsoid(const Vector3f& e) { m_Ellipsoid = e; }
    float GetMinEmitterRange() const { return m_MinEmitterRange; }
    void SetMinEmitterRange(float r) { m_MinEmitterRange = r; }

private:
    Vector3f m_Ellipsoid;
    // Applied before a cube root, so it is a fraction of the volume rather than of the radius:
    // 0.125 starts at half the radius.
    float m_MinEmitterRange;
};

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The base fields go first, and reading and writing share this order.
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 2048);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

void RegisterClass_EllipsoidParticleEmitter();
