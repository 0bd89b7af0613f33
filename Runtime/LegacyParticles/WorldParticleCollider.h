#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/Utilities/BitField.h"

// Bounces the legacy emitter's particles off the physics scene: one ray per moving particle
// over the distance it covered in the frame.
class WorldParticleCollider : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(WorldParticleCollider, Kesto::Component, 76, false)
public:
    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    // False when a receiver of the collision messages destroyed the emitter, this collider or
    // their game object: the caller must then leave them alone.
    bool UpdateParticleCollider(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);

    float GetBounceFactor() const { return m_BounceFactor; }
    void SetBounceFactor(float v) { m_BounceFactor = v; }
    float GetCollisionEnergyLoss() const { return m_CollisionEnergyLoss; }
    void SetCollisionEnergyLoss(float v) { m_CollisionEnergyLoss = v; }
    float GetMinKillVelocity() const { return m_MinKillVelocity; }
    void SetMinKillVelocity(float v) { m_MinKillVelocity = v; }
    BitField GetCollidesWith() const { return m_CollidesWith; }
    void SetCollidesWith(BitField v) { m_CollidesWith = v; }
    bool GetSendCollisionMessage() const { return m_SendCollisionMessage; }
    void SetSendCollisionMessage(bool v) { m_SendCollisionMessage = v; }

private:
    float m_MinKillVelocity;
    float m_BounceFactor;
    float m_CollisionEnergyLoss;
    BitField m_CollidesWith;
    bool m_SendCollisionMessage;
};

template<class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}

void RegisterClass_WorldParticleCollider();
