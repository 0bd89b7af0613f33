/*
 * Collects the sub-emitters that resolve to a system and drives those that fire at birth. The
 * slots are grouped by kind, two per kind, so a kind and an index give the slot directly.
 * EmitBirth works from the emission data in the state and not from the slots.
 */
#include "Runtime/ParticleSystem/Modules/SubModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/ParticleSystem.h"

int SubModule::GetAllSubEmitters(ParticleSystem* out[kSlotCount]) const
{
    std::fill(out, out + kSlotCount, nullptr);
    int count = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (ParticleSystem* system = m_SubEmitters[slot])
            out[count++] = system;
    return count;
}

int SubModule::GetSubEmitters(int kind, ParticleSystem* out[kSlotsPerKind]) const
{
    // An unknown kind returns 0 and leaves the array untouched, so callers must go by the count.
    if (kind < 0 || kind >= kKindCount)
        return 0;
    int count = 0;
    for (int k = 0; k < kSlotsPerKind; ++k)
        if (ParticleSystem* system = m_SubEmitters[kind * kSlotsPerKind + k])
            out[count++] = system;
    return count;
}

int SubModule::CountSubEmitters(int kind) const
{
    ParticleSystem* systems[kSlotsPerKind];
    return GetSubEmitters(kind, systems);
}

void SubModule::EmitBirth(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& ps, int first,
    int end, float dt)
{
    dynamic_array<SubEmitterEmissionData>& births = state.subEmitters[kBirth];
    // Entry i pairs with accumulator i, so the shorter of the two limits the loop.
    const int entries = std::min<int>(int(births.size()), ps.GetNumEmitAccumulators());
    for (int i = 0; i < entries; ++i)
    {
        SubEmitterEmissionData& data = births[size_t(i)];
        for (int k = first; k < end; ++k)
        {
            // This is the age at the start of the step, clamped for particles born within it.
            // Start lifetime 5, remaining 3 and dt 0.5 give 1.5; a delay of 1 leaves r = 0.5.
            const float a0 = std::max(ps.startLifetime[k] - ps.lifetime[k] - dt, 0.0f);
            const float r = a0 - data.startDelay;
            if (!(r >= 0.0f && r < data.cycleLength))
                continue;
            ParticleSystemEmissionState pair;
            pair.fraction = ps.emitAccumulator[i][k];
            ParticleSystem::TriggerSubEmitter(pair, data, roState, state, ps, kBirth, i, k, r, dt, data.cycleLength);
            ps.emitAccumulator[i][k] = pair.fraction;
        }
    }
}
