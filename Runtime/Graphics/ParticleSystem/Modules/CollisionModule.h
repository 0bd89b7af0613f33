/*
 * Holds the settings for particle collisions and passes them, one by one, to whichever transfer
 * object visits the module. The setters store values as given, so out-of-range numbers can sit in
 * the fields until CheckConsistency clamps dampen, bounce, energy loss and radius.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/BitField.h"

class Transform;

// Particles bouncing off planes given by transforms, or off the physics scene's colliders.
class CollisionModule : public ParticleSystemModule
{
public:
    enum { kMaxPlanes = 6 };
    enum CollisionType { kPlanes = 0, kWorld = 1 };

    CollisionModule();

    int GetCollisionType() const { return m_Type; }
    // Takes a plain int and stores it unchecked, so the value need not be one of the CollisionType
    // constants.
    void SetCollisionType(int type) { m_Type = type; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetCollisionMessages() const { return m_CollisionMessages; }
    void SetCollisionMessages(bool on) { m_CollisionMessages = on; }
    float GetDampen() const { return m_Dampen; }
    void SetDampen(float dampen) { m_Dampen = dampen; }
    float GetBounce() const { return m_Bounce; }
    void SetBounce(float bounce) { m_Bounce = bounce; }
    float GetParticleRadius() const { return m_ParticleRadius; }
    void SetParticleRadius(float radius) { m_ParticleRadius = radius; }
    void CheckConsistency();

    static const char* GetTypeString() { return "CollisionModule"; }
    // One template serves each kind of transfer, so the fields are visited in the same order with
    // the same names. Changing a name, the order or an Align call changes what a transfer that
    // relies on them sees.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Needs one name per plane slot: raising kMaxPlanes without adding names would leave null
        // entries that the loop below passes on.
        static const char* const kPlaneNames[kMaxPlanes] = { "plane0", "plane1", "plane2", "plane3", "plane4", "plane5" };
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(m_Planes[i], kPlaneNames[i]);
        transfer.Transfer(m_Dampen, "dampen");
        transfer.Transfer(m_Bounce, "bounce");
        transfer.Transfer(m_EnergyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(m_MinKillSpeed, "minKillSpeed");
        transfer.Transfer(m_ParticleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(m_CollidesWith, "collidesWith");
        transfer.Transfer(m_Quality, "quality");
        transfer.Align();
        transfer.Transfer(m_VoxelSize, "voxelSize");
        transfer.Transfer(m_CollisionMessages, "collisionMessages");
    }

private:
    int m_Type;
    PPtr<Transform> m_Planes[kMaxPlanes];
    float m_Dampen;
    float m_Bounce;
    float m_EnergyLossOnCollision;
    float m_MinKillSpeed;
    float m_ParticleRadius;
    BitField m_CollidesWith;
    int m_Quality;
    float m_VoxelSize;
    bool m_CollisionMessages;
};
