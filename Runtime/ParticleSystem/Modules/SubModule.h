#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleSystem;
class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// Other particle systems emitting at this system's particles: two at birth, two on collision,
// two at death.
class SubModule : public ParticleSystemModule
{
public:
    enum Kind { kBirth = 0, kCollision = 1, kDeath = 2, kKindCount };
    enum { kSlotsPerKind = 2, kSlotCount = 6 };

    SubModule() : ParticleSystemModule(false) {}

    // The slot's reference: kind * 2 + (0 plain, 1 with the suffix 1).
    PPtr<ParticleSystem>& GetSlot(int slot) { return m_SubEmitters[slot]; }
    const PPtr<ParticleSystem>& GetSlot(int slot) const { return m_SubEmitters[slot]; }

    // The references that resolve to a system, without gaps: all six in field order (the array
    // cleared first), or one kind, plain before suffix 1 (the array not cleared).
    int GetAllSubEmitters(ParticleSystem* out[kSlotCount]) const;
    int GetSubEmitters(int kind, ParticleSystem* out[kSlotsPerKind]) const;
    int GetBirthSubEmitters(ParticleSystem* out[kSlotsPerKind]) const { return GetSubEmitters(kBirth, out); }
    int GetCollisionSubEmitters(ParticleSystem* out[kSlotsPerKind]) const { return GetSubEmitters(kCollision, out); }
    int GetDeathSubEmitters(ParticleSystem* out[kSlotsPerKind]) const { return GetSubEmitters(kDeath, out); }
    int CountSubEmitters(int kind) const;

    // Feeds each birth sub-emitter at particles [first, end) during the window [delay, delay +
    // cycle) of their age, carrying the emission's fraction in the particles' accumulators.
    void EmitBirth(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end,
        float dt);

    static const char* GetTypeString() { return "SubModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kSlotCount] = { "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision",
            "subEmitterCollision1", "subEmitterDeath", "subEmitterDeath1" };
        ParticleSystemModule::Transfer(transfer);
        for (int i = 0; i < kSlotCount; ++i)
            transfer.Transfer(m_SubEmitters[i], kNames[i]);
    }

private:
    PPtr<ParticleSystem> m_SubEmitters[kSlotCount];
};
