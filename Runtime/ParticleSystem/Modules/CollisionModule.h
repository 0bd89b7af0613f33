/*
 * Holds the settings of particle collision and declares the steps that use them. PreparePlanes
 * puts the planes of a frame into the particle system's state on the main thread, Update does
 * detection and response from that state, and ReleasePlanes takes the planes out again. Detection
 * comes in two forms, one for planes and one for the physics world, and both hand their results on
 * as hit records. Transfer stores the settings but not the voxel cache, which is working data and
 * starts fresh with each module object.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/VoxelPlaneCache.h"
#include "Runtime/Utilities/BitField.h"

class Transform;
class ParticleSystem;
class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// Particles bouncing off planes given by transforms, or off the physics scene's colliders.
class CollisionModule : public ParticleSystemModule
{
public:
    // Sizes both m_Planes and the name table in Transfer. Raising it without adding names there
    // would leave null entries in that table.
    enum { kMaxPlanes = 6 };
    enum CollisionType { kPlanes = 0, kWorld = 1 };

    CollisionModule();

    int GetCollisionType() const { return m_Type; }
    // Like the other setters here, this stores the value as given, with no clamping.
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
    float GetEnergyLossOnCollision() const { return m_EnergyLossOnCollision; }
    void SetEnergyLossOnCollision(float loss) { m_EnergyLossOnCollision = loss; }
    float GetMinKillSpeed() const { return m_MinKillSpeed; }
    void SetMinKillSpeed(float speed) { m_MinKillSpeed = speed; }
    float GetVoxelSize() const { return m_VoxelSize; }
    void SetVoxelSize(float size) { m_VoxelSize = size; }
    BitField GetCollidesWith() const { return m_CollidesWith; }
    void SetCollidesWith(BitField mask) { m_CollidesWith = mask; }
    // The index is not checked and must lie in 0 to 5. The result is a reference, so callers can
    // also assign the plane through it.
    PPtr<Transform>& GetPlane(int index) { return m_Planes[index]; }
    const VoxelPlaneCache& GetVoxelCache() const { return m_VoxelCache; }
    void CheckConsistency();

    // The frame's planes from the plane transforms (main thread), and their release.
    void PreparePlanes(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state) const;
    // Static, because it works on the state alone and needs no module settings.
    static void ReleasePlanes(ParticleSystemState& state);
    // Detection and response for the particles from first to the end; particles that die are
    // removed through the system (their death sub-emitters fire).
    void Update(ParticleSystem& system, const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& ps,
        int first, float dt);

    static const char* GetTypeString() { return "CollisionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = { "plane0", "plane1", "plane2", "plane3", "plane4", "plane5" };
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "type");
        // Each slot goes out under its own name, whether it is set or not, so a plane keeps its
        // index across a save and load.
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(m_Planes[i], kPlaneNames[i]);
        transfer.Transfer(m_Dampen, "dampen");
        transfer.Transfer(m_Bounce, "bounce");
        transfer.Transfer(m_EnergyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(m_MinKillSpeed, "minKillSpeed");
        transfer.Transfer(m_ParticleRadius, "particleRadius");
        // The order of these calls and the places of the Align calls make up the stored layout, so
        // a new field must not shift the ones already there.
        transfer.Align();
        transfer.Transfer(m_CollidesWith, "collidesWith");
        transfer.Transfer(m_Quality, "quality");
        transfer.Align();
        transfer.Transfer(m_VoxelSize, "voxelSize");
        transfer.Transfer(m_CollisionMessages, "collisionMessages");
    }

private:
    // Declared without a body here, so this header can use it just through pointers.
    struct HitRecord;
    // Fills one hit record per particle of [first, count); false when nothing was tested.
    bool DetectPlanes(const ParticleSystemState& state, const ParticleSystemParticles& ps, int first, HitRecord* hits) const;
    // Not const, unlike DetectPlanes, so it may write to m_VoxelCache. The raycasts argument is a
    // non-const reference through which a number can go back to the caller.
    bool DetectWorld(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, const ParticleSystemParticles& ps, int first,
        int windowStart, int budget, float dt, HitRecord* hits, int& raycasts);

    // Kept as a plain int, so the setter and Transfer can put in values outside CollisionType.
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
    // Planes of static colliders by voxel and direction, kept for the module's life.
    VoxelPlaneCache m_VoxelCache;
};
