// Sub-emitters: the per-frame copy of their emission settings into the parent, triggers at the
// parent's particles (recorded inside a job, played back on the main thread) and the emission
// of one trigger with its catch-up steps.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/Math/Matrix3x3.h"

namespace
{
    // Catch-up runs only for steps above this. With a step of 0 the loop that takes steps off the
    // age would never end, and a tiny one would make it very long.
    const float kMinCatchUpStep = 1e-4f;
}

// Rebuilds the per-kind lists from the sub-module and returns how many sub-emitters they hold. Old
// data is released first, so a disabled module leaves empty lists and no recorded commands. The
// lists keep the order of GetSubEmitters, which PlaybackSubEmitterCommands asks for again to turn
// kind and index back into a system.
int ParticleSystem::SetupSubEmitters()
{
    ReleaseSubEmitterData();
    if (!m_SubModule->GetEnabled())
        return 0;
    int total = 0;
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
    {
        ParticleSystem* systems[SubModule::kSlotsPerKind];
        const int count = m_SubModule->GetSubEmitters(kind, systems);
        dynamic_array<SubEmitterEmissionData>& list = m_State->subEmitters[kind];
        list.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem& sub = *systems[i];
            SubEmitterEmissionData data;
            // The emission settings are a copy for this frame, while data.system still points at
            // the live sub-emitter.
            data.emission = sub.m_EmissionModule;
            data.system = &sub;
            data.lengthInSec = sub.m_ReadOnlyState->lengthInSec;
            if (kind == SubModule::kBirth)
            {
                data.startLifetime = sub.m_InitialModule.GetLifeTimeCurve().GetScalar();
                data.startDelay = sub.m_ReadOnlyState->startDelay;
                // FLT_MAX gives a looping sub-emitter no end of cycle. For collision and death
                // these three fields stay 0.
                data.cycleLength = sub.m_ReadOnlyState->looping ? FLT_MAX : sub.m_ReadOnlyState->lengthInSec;
            }
            list.push_back(data);
            // A sub-emitter emits only at its parent's particles, steps its particles, and no
            // longer plays on its own.
            sub.m_State->stopEmitting = true;
            sub.m_State->invalidateProcedural = true;
            sub.m_State->isSubEmitter = true;
        }
        total += count;
    }
    return total;
}

// Walks through the steps of the coming update and adds up the particles present in each, since
// every particle may trigger in every step. Deaths are not subtracted. With 10 particles, no
// emission, dt 0.1 and a step of 0.04 there are two steps, so the result is 10 + 20 + 5 = 35.
int ParticleSystem::EstimateSubEmitterTriggers(float dt, bool fixedTimeStep)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    const ParticleSystemEmissionState saved = state.emissionState;
    const float step = GetStepDeltaTime(fixedTimeStep, dt);
    // Counted in 64 bits and capped after each addition, so that large counts end at INT32_MAX
    // instead of overflowing.
    int64_t n = GetParticleCount();
    int64_t sum = 0;
    // A step that is too small, or longer than dt, skips the loop and leaves the particle count
    // plus 5.
    if (step >= 1e-5f && step <= dt)
    {
        ParticleSystemEmissionState estimate;
        float remaining = dt;
        float from = state.t;
        // As many steps as an update runs at most (a huge dt would not shrink by a step).
        int steps = 0;
        do
        {
            remaining -= step;
            float to = from + (dt - remaining);
            float length;
            if (roState.looping)
            {
                to = std::fmod(to, roState.lengthInSec);
                // The wrapped end may lie before the start, so the length can't be a difference:
                // in a cycle of 5, a step of 0.04 from 4.98 ends at 0.02.
                length = step;
            }
            else
            {
                to = std::min(roState.lengthInSec, to);
                // Without looping the last step is cut off at the end of the cycle.
                length = to - from;
            }
            int count = 0, rateCount = 0;
            if (m_EmissionModule.GetEnabled())
                m_EmissionModule.CalculateEmission(estimate, count, rateCount, state.emitterVelocity, from, to, length, roState.lengthInSec);
            n = std::min<int64_t>(n + count, INT32_MAX);
            sum = std::min<int64_t>(sum + n, INT32_MAX);
            from = to;
        } while (remaining >= step && ++steps < int(kMaxSimulationSteps));
    }
    state.emissionState = saved;
    return int(std::min<int64_t>(n + sum + 5, INT32_MAX));
}

// Works out how many particles the sub-emitter owes for one parent particle over this step and
// passes them on, at once or through the command buffer. The command always holds world-space
// position and velocity; EmitFromSubEmitterCommand takes them into the sub-emitter's own space.
int ParticleSystem::TriggerSubEmitter(ParticleSystemEmissionState& emissionState, SubEmitterEmissionData& data,
    const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, const ParticleSystemParticles& ps, int kind, int index,
    int particle, float fromTime, float step, float cycleLength)
{
    Vector3f position = ps.position[particle];
    Vector3f velocity = ps.velocity[particle] + ps.animatedVelocity[particle];
    if (roState.moveWithTransform)
    {
        // Particles of a system that moves with its transform are stored in local space.
        position = state.localToWorld.MultiplyPoint3(position);
        velocity = state.localToWorld.MultiplyVector3(velocity);
    }
    const float to = std::min(cycleLength, fromTime + step);
    int count = 0, continuous = 0;
    data.emission.CalculateEmission(emissionState, count, continuous, velocity, fromTime, to, step, data.lengthInSec);
    if (count == 0 || data.system == nullptr)
        return 0;
    SubEmitterCommand command;
    // Copied after CalculateEmission, so the command carries the state as that call left it.
    command.emissionState = emissionState;
    command.position = position;
    command.velocity = velocity;
    command.kind = kind;
    command.index = index;
    command.count = count;
    command.continuousCount = continuous;
    command.step = step;
    command.fromTime = fromTime;
    command.age = 0.0f;
    // A job must not touch another system, so it only records. Once the capacity is reached
    // further commands are dropped, and the count is returned all the same.
    if (!state.inJob)
        data.system->EmitFromSubEmitterCommand(command, true);
    else if (int(state.subEmitterCommands.size()) < state.subEmitterCommandCapacity)
        state.subEmitterCommands.push_back(command);
    return count;
}

// Adds the particles of one trigger behind those already in the target buffer: the staging buffer
// for a direct trigger, the live one for playback. They are emitted from a frame at the trigger's
// position whose forward axis follows the velocity.
void ParticleSystem::EmitFromSubEmitterCommand(const SubEmitterCommand& command, bool toStaging)
{
    if (command.count < 1)
        return;
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    const float speed = Magnitude(command.velocity);
    const Vector3f dir = speed > 1e-5f ? command.velocity / speed : Vector3f::zero;
    const float along = std::fabs(Dot(dir, Vector3f(0.0f, 0.0f, 1.0f)));
    // Shifts the up vector with the direction: motion along z gives (0, 1, 0) and motion along y
    // gives (0, 0, 1), so for neither is it parallel to the motion.
    const Vector3f up = Vector3f(0.0f, 1.0f, 0.0f) * along + Vector3f(0.0f, 0.0f, 1.0f) * (1.0f - along);
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(dir, up, &rotation))
        rotation.SetIdentity();
    Matrix4x4f emission(rotation);
    emission.SetPosition(command.position);
    Vector3f velocity = command.velocity;
    if (roState.moveWithTransform)
    {
        emission = state.worldToLocal * emission;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float step = GetStepDeltaTime(true, 0.0f);
    float fromTime = command.fromTime;
    if (roState.looping)
        fromTime = std::fmod(fromTime, roState.lengthInSec);
    ParticleSystemParticles& target = toStaging ? m_ParticlesStaging : m_Particles;
    int first = target.GetParticleCount();
    const int64_t wanted = int64_t(first) + int64_t(command.count);
    // With 95 particles present, 10 wanted and a maximum of 100, only 5 are added. A negative
    // maximum counts as 0.
    const int newCount = int(std::min<int64_t>(wanted, std::max(0, m_InitialModule.GetMaxNumParticles())));
    target.Resize(newCount);
    // When the maximum is below the present count, Resize has cut the buffer and first must not
    // point past its end.
    first = std::min(first, newCount);
    InitializeNewParticles(target, first, command.step, fromTime, command.continuousCount, 0, command.emissionState, velocity, emission);
    if (first == 0)
        MakePlayingWithoutEmission();
    // Steps only the new particles, from first on. An age of 0.1 with a step of 0.04 gives two
    // steps, and the remaining 0.02 is not simulated. Commands from TriggerSubEmitter have age 0
    // and take none.
    if (step > kMinCatchUpStep)
        for (float age = command.age; age >= step;)
        {
            age -= step;
            StepParticles(target, first, step);
        }
}

// Emits the triggers recorded by a job, in the order they were recorded. The slots are read
// afresh, so a command whose index no longer has a system is skipped.
void ParticleSystem::PlaybackSubEmitterCommands()
{
    ParticleSystem* systems[SubModule::kKindCount][SubModule::kSlotsPerKind];
    int counts[SubModule::kKindCount];
    for (int kind = 0; kind < SubModule::kKindCount; ++kind)
        counts[kind] = m_SubModule->GetSubEmitters(kind, systems[kind]);
    // Taken out first: a system that is its own sub-emitter records into a fresh buffer, which
    // goes with this frame's data.
    dynamic_array<SubEmitterCommand> commands(kMemDynamicArray);
    commands.swap(m_State->subEmitterCommands);
    for (const SubEmitterCommand& command : commands)
        if (command.kind >= 0 && command.kind < SubModule::kKindCount && command.index >= 0 && command.index < counts[command.kind])
            systems[command.kind][command.index]->EmitFromSubEmitterCommand(command, false);
}

void ParticleSystem::ReleaseSubEmitterData()
{
    for (dynamic_array<SubEmitterEmissionData>& list : m_State->subEmitters)
        list.clear_dealloc();
    m_State->subEmitterCommands.clear_dealloc();
    // With capacity 0, a trigger inside a job records nothing until a new capacity is set.
    m_State->subEmitterCommandCapacity = 0;
}

float ParticleSystem::GetMaxSubEmitterLifetime(float inheritedLifetime) const
{
    dynamic_array<const ParticleSystem*> chain(kMemTempAlloc);
    return GetMaxSubEmitterLifetime(inheritedLifetime, chain);
}

// Finds the longest sum of lifetimes down the tree of sub-emitters. With 2 inherited, a
// sub-emitter of at most 3 and one below it of at most 1, it gives 2 + 3 + 1 = 6. Without
// sub-emitters it gives 0, not the inherited lifetime.
float ParticleSystem::GetMaxSubEmitterLifetime(float inheritedLifetime, dynamic_array<const ParticleSystem*>& chain) const
{
    // A system already on the chain (a cycle back to it) adds nothing.
    chain.push_back(this);
    float result = 0.0f;
    for (int slot = 0; slot < SubModule::kSlotCount; ++slot)
    {
        const ParticleSystem* sub = m_SubModule->GetSlot(slot);
        if (sub == nullptr || std::find(chain.begin(), chain.end(), sub) != chain.end())
            continue;
        const float c = sub->m_InitialModule.GetLifeTimeCurve().FindMinMax().maximum + inheritedLifetime;
        result = std::max(result, std::max(c, sub->GetMaxSubEmitterLifetime(c, chain)));
    }
    // The chain holds just the path from the root to here, so a system reached again through
    // another branch is still counted.
    chain.pop_back();
    return result;
}
