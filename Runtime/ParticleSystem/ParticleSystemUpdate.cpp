// The frame of all particle systems and the incremental simulation of one: fixed sub-steps,
// start delay, cycle time, integration, emission with sub-frame spreading, removal of dead
// particles and the bounds.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // A frame shorter than this is not simulated, and PrepareUpdate does not divide by such a dt
    // when it derives the emitter's velocity.
    const float kMinFrameDelta = 1e-4f;
    // Longest sub-step of the variable stepping, in seconds; GetStepDeltaTime cuts longer times
    // into equal parts that do not exceed it.
    const float kMaxStep = 0.03f;
    const float kMinStep = 1e-5f;
    // Compared with a squared speed, so it corresponds to about 0.003 units per second. Slower
    // particles add no stretched tail, which also keeps the division by speed in UpdateBounds away
    // from zero.
    const float kStretchedBoundsEpsilon = 1e-5f;
    // Half the diagonal of a unit square, 0.7071 rounded up, so that a quad of size 1 stays inside
    // the grown bounds however it is turned about its centre.
    const float kQuadHalfDiagonal = 0.71f;

    // Set once the systems are prepared and cleared after their FinishUpdate, so a second SyncJobs
    // in the same frame returns at once.
    bool s_JobsPending = false;
    float s_FrameDeltaTime = 0.0f;
    // For both groups -1 means that there is nothing to wait for; StartJobs returns it when no
    // group was begun and Wait restores it.
    JobScheduler::JobGroupID s_RaycastJobGroup = -1;
    JobScheduler::JobGroupID s_JobGroup = -1;

    float CurrentDeltaTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetDeltaTime() : 0.0f;
    }

    bool IsGameObjectActive(ParticleSystem& system)
    {
        Kesto::GameObject* go = system.GetGameObjectPtr();
        return go != nullptr && go->IsActive();
    }

    // Searches the game object on each call and may return null. Update does not call it but reads
    // the copy that TakeSnapshots leaves in the state.
    ParticleSystemRenderer* FindRenderer(ParticleSystem& system)
    {
        Kesto::GameObject* go = system.GetGameObjectPtr();
        return go != nullptr ? static_cast<ParticleSystemRenderer*>(go->QueryComponentDerivedFrom(ParticleSystemRenderer::GetClassIDStatic())) : nullptr;
    }
}

// The frame protocol's steps that walk the update list.
struct ParticleSystemFrame
{
    // userData carries just the system, so m_DeltaTime and m_RayBudget must be stored in it before
    // the job is submitted.
    static int UpdateJob(void* userData)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
        system.Update(system.m_Particles, system.m_DeltaTime, false, false, system.m_RayBudget);
        return 0;
    }

    // Collides with the world this frame: active, collision on against the world, countdown at 0.
    static bool CollidesWithWorld(ParticleSystem& system)
    {
        const CollisionModule& collision = *system.m_CollisionModule;
        return IsGameObjectActive(system) && collision.GetEnabled() && collision.GetCollisionType() == CollisionModule::kWorld &&
            system.m_RaycastCountdown == 0;
    }

    // Gives each system its ray budget for the frame in two passes: an equal share first, then
    // what others left over. With a budget of 100 and two systems of 10 and 200 particles the
    // share is 50; the first takes 10, the second 50, and the second pass hands the remaining 40
    // to the second, which ends at 90.
    static void ShareRayBudget(const dynamic_array<ParticleSystem*>& list)
    {
        int sharing = 0;
        for (ParticleSystem* system : list)
        {
            const int quality = system->m_CollisionModule->GetQuality();
            // Interval and countdown restart only when the quality changes. Quality 2 gives 4, so
            // the countdown runs 4, 3, 2, 1, 0 and rays are cast on every fifth frame; other
            // qualities get 0 and cast each frame.
            if (quality != system->m_CollisionQuality)
            {
                system->m_RaycastInterval = quality == 2 ? 4 : 0;
                system->m_RaycastCountdown = system->m_RaycastInterval;
                system->m_CollisionQuality = quality;
            }
            // Cleared first, so a system that sits this frame out keeps no old budget and lands in
            // the group without rays.
            system->m_RayBudget = 0;
            if (!CollidesWithWorld(*system))
                continue;
            // Quality 0 or below gets one ray per particle and takes nothing from the shared
            // budget.
            if (quality <= 0)
                system->m_RayBudget = system->GetParticleCount();
            else
                ++sharing;
        }
        if (sharing > 0)
        {
            QualitySettings* settings = GetQualitySettingsPtr();
            int budget = settings != nullptr ? settings->GetCurrent().particleRaycastBudget : 0;
            // The division rounds down: 100 rays among three systems give 33 each, and the odd one
            // is handed out by the last loop. Without quality settings the budget is 0 and these
            // systems cast no rays.
            const int share = std::max(0, budget / sharing);
            for (ParticleSystem* system : list)
                if (system->m_CollisionQuality >= 1 && CollidesWithWorld(*system))
                {
                    system->m_RayBudget = std::min(share, system->GetParticleCount());
                    budget = std::max(0, budget - system->m_RayBudget);
                }
            for (ParticleSystem* system : list)
                if (system->m_CollisionQuality >= 1 && CollidesWithWorld(*system))
                {
                    const int extra = std::max(0, std::min(system->GetParticleCount() - system->m_RayBudget, budget));
                    system->m_RayBudget += extra;
                    budget -= extra;
                }
        }
        // Has to come after the shares, because CollidesWithWorld tests the countdown for 0 and
        // would give another answer once it has moved.
        for (ParticleSystem* system : list)
            system->m_RaycastCountdown = system->m_RaycastCountdown > 0 ? system->m_RaycastCountdown - 1 : system->m_RaycastInterval;
    }

    // Begins a group for the systems with (or without) a ray budget and submits their jobs;
    // a refused group runs its updates here, so that no frame's simulation is lost.
    static JobScheduler::JobGroupID StartJobs(const dynamic_array<ParticleSystem*>& list, bool withRays)
    {
        // BeginGroup is told the number of jobs up front, so this loop and the submitting one must
        // filter the systems by the same test.
        int count = 0;
        for (ParticleSystem* system : list)
            if ((system->m_RayBudget > 0) == withRays)
                ++count;
        if (count == 0)
            return -1;
        JobScheduler* scheduler = GetJobScheduler();
        const JobScheduler::JobGroupID group = scheduler != nullptr ? scheduler->BeginGroup(count) : -1;
        for (ParticleSystem* system : list)
        {
            if ((system->m_RayBudget > 0) != withRays)
                continue;
            // A null scheduler leaves group at -1, so the first test also guards the pointer. A
            // single refused job is run here as well, while the others stay with the scheduler.
            if (group < 0 || !scheduler->SubmitJob(group, &UpdateJob, system, nullptr))
                UpdateJob(system);
        }
        return group;
    }

    // Resets the caller's variable through the reference, so waiting again on the same group does
    // nothing.
    static void Wait(JobScheduler::JobGroupID& group)
    {
        if (group >= 0)
            if (JobScheduler* scheduler = GetJobScheduler())
                scheduler->WaitForGroup(group);
        group = -1;
    }
};

void ParticleSystem::BeginUpdateAll()
{
    BeginUpdateAll(CurrentDeltaTime());
}

// Main-thread half of the frame before the jobs: prepares each active system, shares the rays and
// starts the jobs. SyncJobs or EndUpdateAll must follow to finish the systems.
void ParticleSystem::BeginUpdateAll(float dt)
{
    s_FrameDeltaTime = dt;
    if (dt < kMinFrameDelta)
        return;
    dynamic_array<ParticleSystem*>& list = const_cast<dynamic_array<ParticleSystem*>&>(GetUpdateList());
    // The index does not advance after a removal, since the list has shrunk and another system may
    // now stand at i.
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        if (!IsGameObjectActive(system))
        {
            system.RemoveFromUpdateList();
            continue;
        }
        // Must be set before PrepareUpdate, which reserves the sub-emitter command buffer only for
        // systems that run in a job; UpdateSteps also picks its work budget by it.
        system.m_State->inJob = true;
        system.PrepareUpdate(dt, false);
        ++i;
    }
    s_JobsPending = true;
    // Follows the preparation because budgets are capped by particle counts, and PrepareUpdate has
    // just merged the staged particles into them.
    ParticleSystemFrame::ShareRayBudget(list);
    for (ParticleSystem* system : list)
        system->m_DeltaTime = dt;
    s_RaycastJobGroup = ParticleSystemFrame::StartJobs(list, true);
    s_JobGroup = ParticleSystemFrame::StartJobs(list, false);
    // Systems that cast rays against the physics scene finish before other main-thread work.
    ParticleSystemFrame::Wait(s_RaycastJobGroup);
}

// Waits for the remaining jobs and only then runs FinishUpdate, which changes the same particles
// and state that the jobs work on.
void ParticleSystem::SyncJobs()
{
    if (!s_JobsPending)
        return;
    ParticleSystemFrame::Wait(s_JobGroup);
    if (s_FrameDeltaTime < kMinFrameDelta)
        return;
    for (ParticleSystem* system : GetUpdateList())
        system->FinishUpdate();
    s_JobsPending = false;
}

bool ParticleSystem::AreJobsPending()
{
    return s_JobsPending;
}

void ParticleSystem::EndUpdateAll()
{
    SyncJobs();
    const dynamic_array<ParticleSystem*>& list = GetUpdateList();
    // The frame's events complete first; the messages then go to a snapshot of the systems, each
    // looked up again, since receivers may stop, clear or destroy systems.
    dynamic_array<int> messaged(kMemTempAlloc);
    for (ParticleSystem* system : list)
        if (IsGameObjectActive(*system) && system->m_CollisionModule->GetCollisionMessages())
        {
            // Done for all systems before the first message goes out, so a receiver that changes
            // another system does not meet events still half collected.
            system->m_Particles.collisionEvents.Swap();
            messaged.push_back(system->GetInstanceID());
        }
    for (int id : messaged)
    {
        // A system destroyed by an earlier receiver is not found under its ID any more, and the
        // class test must pass before the cast.
        Object* object = Object::FindByInstanceID(id);
        if (object != nullptr && object->IsDerivedFrom(ParticleSystem::GetClassIDStatic()))
        {
            ParticleSystem& system = *static_cast<ParticleSystem*>(object);
            system.m_Particles.collisionEvents.SendMessages(system);
        }
    }
    for (size_t i = 0; i < list.size();)
    {
        ParticleSystem& system = *list[i];
        ParticleSystemState& state = *system.m_State;
        // A system leaves the list when it has stopped emitting and its last particle is gone.
        // FinishUpdate has already merged the staged particles, so the count includes them.
        if (system.GetParticleCount() == 0 && state.playing && state.stopEmitting)
        {
            state.playing = false;
            system.RemoveFromUpdateList();
            continue;
        }
        ++i;
    }
}

// Copies what the simulation needs from the physics manager and the renderer into the state, so
// that a job need not reach for those objects. Without a physics manager the last gravity stays.
void ParticleSystem::TakeSnapshots()
{
    ParticleSystemState& state = *m_State;
    if (PhysicsManager* physics = GetPhysicsManagerPtr())
        state.worldGravity = physics->GetGravity();
    ParticleRendererSnapshot snapshot;
    if (ParticleSystemRenderer* renderer = FindRenderer(*this))
    {
        snapshot.present = true;
        snapshot.renderMode = renderer->GetRenderMode();
        snapshot.velocityScale = renderer->GetVelocityScale();
        snapshot.lengthScale = renderer->GetLengthScale();
    }
    // Stored even when no renderer was found, so the settings of a removed one do not linger.
    state.renderer = snapshot;
}

// Gathers on the main thread what Update will read: transform, gravity, renderer settings,
// sub-emitters, wind zones and collision planes. FinishUpdate releases the temporary part again.
void ParticleSystem::PrepareUpdate(float dt, bool fixedTimeStep)
{
    ParticleSystemState& state = *m_State;
    // Read before ReadTransform overwrites the matrix. An emitter that moved 0.1 units in a dt of
    // 0.02 gets a velocity of 5; with moveWithTransform it is zero, as the particles follow the
    // transform anyway.
    const Vector3f previous = state.localToWorld.GetPosition();
    ReadTransform(state.localToWorld, state.worldToLocal, state.emitterScale);
    if (state.playing && dt > kMinFrameDelta)
        state.emitterVelocity = m_ReadOnlyState->moveWithTransform ? Vector3f::zero : (state.localToWorld.GetPosition() - previous) / dt;
    MergeStagingParticles();
    TakeSnapshots();
    // Depends on the snapshot taken just above, so it cannot move before TakeSnapshots.
    if (state.renderer.present && state.renderer.renderMode == ParticleSystemRenderer::kMesh)
        if (ParticleSystemRenderer* renderer = FindRenderer(*this))
            renderer->SetUsesAxisOfRotationRecursive(*this);
    // Both buffers get the rotational speeds, so that staged particles carry them when they are
    // merged.
    if (m_RotationModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled())
    {
        if (!m_Particles.GetUsesRotationalSpeed())
            m_Particles.SetUsesRotationalSpeed();
        if (!m_ParticlesStaging.GetUsesRotationalSpeed())
            m_ParticlesStaging.SetUsesRotationalSpeed();
    }
    if (m_SubModule->GetEnabled())
    {
        // One accumulator per birth sub-emitter. The number only grows here, so turning a
        // sub-emitter off does not shrink the arrays.
        const int births = m_SubModule->CountSubEmitters(SubModule::kBirth);
        if (births > m_Particles.GetNumEmitAccumulators())
            m_Particles.SetNumEmitAccumulators(births);
        if (births > m_ParticlesStaging.GetNumEmitAccumulators())
            m_ParticlesStaging.SetNumEmitAccumulators(births);
    }
    // Runs before the reservation, which is sized by the number of sub-emitters it returns. The
    // buffer is reserved here so that recording commands in the job need not start from an empty
    // allocation.
    const int subEmitters = SetupSubEmitters();
    if (state.inJob && subEmitters > 0)
    {
        // In 64 bits: a large system's estimate times the sub-emitters overflows an int.
        const int64_t wanted = int64_t(subEmitters) * int64_t(EstimateSubEmitterTriggers(dt, fixedTimeStep));
        state.subEmitterCommandCapacity = int(std::min<int64_t>(std::max<int64_t>(wanted, 0), kMaxSubEmitterCommands));
        state.subEmitterCommands.reserve(size_t(state.subEmitterCommandCapacity));
    }
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->PrepareWindZones(*m_ReadOnlyState, state);
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->PreparePlanes(*m_ReadOnlyState, state);
}

// Main-thread half after the jobs. Recorded commands are played back while the sub-emitter data
// still exists; then the data, wind zones and planes are released, whether or not their modules
// are still enabled.
void ParticleSystem::FinishUpdate()
{
    // droppedTime is cleared on each call but reportedDroppedTime is not, so a system that drops
    // time in every frame does not repeat the warning.
    if (m_State->droppedTime && !m_State->reportedDroppedTime)
    {
        m_State->reportedDroppedTime = true;
        WarningStringWithInstanceID("Particle system update was too long to step (playback speed or time out of range): the rest is skipped", GetInstanceID());
    }
    m_State->droppedTime = false;
    if (!m_State->subEmitterCommands.empty())
        PlaybackSubEmitterCommands();
    ReleaseSubEmitterData();
    ExternalForcesModule::FreeWindZones(*m_State);
    CollisionModule::ReleasePlanes(*m_State);
    MergeStagingParticles();
    ParticleSystemRenderer* renderer = FindRenderer(*this);
    if (renderer == nullptr)
        return;
    MinMaxAABB bounds;
    renderer->CombineBoundsRecursive(*this, bounds, true);
    renderer->SetLocalAABB(AABB(bounds.GetCenter(), bounds.GetExtent()));
}

// Fixed stepping ignores dt. Otherwise dt is divided into equal steps of at most kMaxStep: 0.1 /
// 0.03 rounds up to 4, giving steps of 0.025 that add up to dt again.
float ParticleSystem::GetStepDeltaTime(bool fixedTimeStep, float dt)
{
    if (fixedTimeStep)
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    }
    return dt <= kMaxStep ? dt : dt / std::ceil(dt / kMaxStep);
}

// Scales the time by the playback speed, bounds it, then steps the system if it is playing. A
// system that is not playing still gets new bounds.
void ParticleSystem::Update(ParticleSystemParticles& ps, float dt, bool fixedTimeStep, bool useProcedural, int rayBudget)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    state.rayBudget = rayBudget;
    // A speed or delta time that is not a finite positive number steps nothing; a product too
    // large to step is cut to what the step bound allows.
    float scaled = roState.speed > 0.0f && dt > 0.0f ? roState.speed * dt : 0.0f;
    const float stepCap = fixedTimeStep ? GetStepDeltaTime(true, 0.0f) : kMaxStep;
    const float maxScaled = stepCap * float(kMaxSimulationSteps);
    // The negated comparison also catches infinity and a value that is not a number, either of
    // which would upset the step count.
    if (!(scaled <= maxScaled))
    {
        state.droppedTime = true;
        scaled = maxScaled;
    }
    const float step = GetStepDeltaTime(fixedTimeStep, scaled);
    // Leaves for a zero, tiny or invalid step before any state has advanced, so a system with
    // speed 0 keeps its time, particles and last bounds.
    if (!(step >= kMinStep) || !(step <= maxScaled))
        return;
    if (state.playing)
    {
        state.accumulatedDt += scaled;
        // Emission by distance is worked out once for the whole scaled time, not per sub-step, so
        // UpdateSteps skips this type. For a looping cycle of 5 s, t of 4.9 plus 0.3 gives an end
        // of 0.2.
        if (m_EmissionModule.GetEnabled() && m_EmissionModule.GetEmissionType() == EmissionModule::kEmissionTypeDistance)
        {
            float end = state.t + state.accumulatedDt;
            end = roState.looping ? std::fmod(end, roState.lengthInSec) : std::min(roState.lengthInSec, end);
            int count = 0, rateCount = 0;
            m_EmissionModule.CalculateEmission(state.emissionState, count, rateCount, state.emitterVelocity, state.t, end, scaled, roState.lengthInSec);
            EmitParticles(ps, end, scaled, rateCount, count, 0);
        }
        UpdateSteps(ps, step, useProcedural);
        // UpdateSteps only ages and adds emission commands in this mode, so this follows once they
        // have reached their final age.
        if (useProcedural)
            UpdateProcedural();
    }
    UpdateBounds();
}

void ParticleSystem::AdvanceTime(float step)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    state.t += step;
    // A command recorded in the first of three steps gains two steps of age, which tells the
    // playback how long ago it was triggered.
    for (SubEmitterCommand& command : state.subEmitterCommands)
        command.age += step;
    if (roState.looping && state.t > roState.lengthInSec)
    {
        state.t -= roState.lengthInSec;
        state.numLoops += 1;
    }
    else if (!roState.looping)
        state.t = std::min(state.t, roState.lengthInSec);
}

// Spends accumulatedDt in equal steps and leaves any remainder below one step for the next update.
void ParticleSystem::UpdateSteps(ParticleSystemParticles& ps, float step, bool useProcedural)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    // The delay is paid from the time first. A delay of 0.05 with 0.08 accumulated leaves 0.03 to
    // simulate; with 0.02 accumulated the delay drops to 0.03 and nothing is stepped.
    if (state.delayT > 0.0f)
    {
        const float remaining = state.delayT - state.accumulatedDt;
        state.delayT = std::max(0.0f, remaining);
        state.accumulatedDt = remaining > 0.0f ? 0.0f : -remaining;
    }
    // The time still to step is bounded, so that subtracting a step always changes it and the
    // step count fits an int.
    const float limit = step * float(kMaxSimulationSteps);
    if (!(state.accumulatedDt <= limit))
    {
        state.droppedTime = true;
        // An infinite time becomes the limit, while a value that is not a number fails the
        // comparison and becomes 0.
        state.accumulatedDt = state.accumulatedDt > limit ? limit : 0.0f;
    }
    if (state.accumulatedDt < step)
        return;
    // Steps that follow the first one. With 0.08 accumulated and a step of 0.025 there are 3
    // steps, so n is 2 and n - k runs 2, 1, 0: the steps still to come, which EmitParticles needs
    // to place particles along the emitter's path.
    const int n = std::min(int(state.accumulatedDt / step), int(kMaxSimulationSteps)) - 1;
    int k = 0;
    double work = 0.0;
    const double budget = state.inJob ? kMaxFrameParticleSteps : kMaxParticleSteps;
    while (state.accumulatedDt >= step)
    {
        // Steps times particles: a large system stepped through a long time stops here.
        work += std::max<double>(1.0, useProcedural ? double(state.emissionCommands.size()) : double(ps.GetParticleCount()));
        // The test on k lets the first step run however many particles there are, so a very large
        // system still moves each frame.
        if (k >= int(kMaxSimulationSteps) || (k > 0 && work > budget))
        {
            state.droppedTime = true;
            state.accumulatedDt = 0.0f;
            break;
        }
        const float previous = state.t;
        AdvanceTime(step);
        // Set ahead of the emission below, so the step that reaches the end of the cycle no longer
        // emits.
        if (!roState.looping && state.t >= roState.lengthInSec)
        {
            state.needRestart = true;
            state.stopEmitting = true;
        }
        // Existing particles move before new ones are emitted; the new ones get their own partial
        // step in InitializeNewParticles and would otherwise be moved twice.
        if (useProcedural)
            for (EmissionCommand& command : state.emissionCommands)
                command.age += step;
        else
            StepParticles(ps, 0, step);
        if (m_EmissionModule.GetEmissionType() != EmissionModule::kEmissionTypeDistance && !state.stopEmitting && m_EmissionModule.GetEnabled())
        {
            int count = 0, rateCount = 0;
            m_EmissionModule.CalculateEmission(state.emissionState, count, rateCount, state.emitterVelocity, previous, state.t, step, roState.lengthInSec);
            if (useProcedural)
                AddEmissionCommand(state.t, step, rateCount, count);
            else
                EmitParticles(ps, state.t, step, rateCount, count, n - k);
        }
        state.accumulatedDt -= step;
        // Particles staged during this step join now, so that the next step moves them too.
        MergeStagingParticles();
        // With external forces on, the bounds are refreshed between steps; after the last step
        // Update does it, hence the test for a further step.
        if (!useProcedural && state.accumulatedDt >= step && m_ExternalForcesModule->GetEnabled())
            UpdateBounds();
        ++k;
    }
}

// Applies the modules to the particles from first up to but not including end, either all of them
// for a whole step or one new particle for part of a step. Clamping comes after everything that
// changes velocity, and rotation by speed comes last so that it works on clamped velocities.
void ParticleSystem::ApplyPreSimulationModules(ParticleSystemParticles& ps, int first, int end, float h)
{
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    const ParticleSystemState& state = *m_State;
    m_InitialModule.ApplyGravity(roState, state, ps, first, end, h);
    if (m_RotationModule->GetEnabled())
        m_RotationModule->Update(roState, state, ps, first, end);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->Update(roState, state, ps, first, end);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->Update(roState, state, ps, first, end, h);
    if (m_ExternalForcesModule->GetEnabled())
        m_ExternalForcesModule->Update(roState, state, ps, first, end, h);
    if (m_ClampVelocityModule->GetEnabled())
        m_ClampVelocityModule->Update(roState, state, ps, first, end);
    if (m_RotationBySpeedModule->GetEnabled())
        m_RotationBySpeedModule->Update(roState, state, ps, first, end);
}

// One step: modules, ageing and removal, then movement, so forces of this step already affect the
// position. animatedVelocity is added only while moving and does not build up in velocity.
void ParticleSystem::StepParticles(ParticleSystemParticles& ps, int first, float h)
{
    ApplyPreSimulationModules(ps, first, ps.GetParticleCount(), h);
    int count = ps.GetParticleCount();
    for (int i = first; i < count;)
    {
        ps.lifetime[i] -= h;
        // A removal puts the last particle into slot i, which must still be aged, so i stays. A
        // lifetime of exactly 0 survives until the next step.
        if (ps.lifetime[i] < 0.0f)
            RemoveParticle(ps, i, count);
        else
            ++i;
    }
    // RemoveParticle only lowers count; the arrays are cut here, before the loops and modules
    // below use the new size.
    ps.Resize(count);
    for (int i = first; i < count; ++i)
        ps.position[i] = ps.position[i] + (ps.velocity[i] + ps.animatedVelocity[i]) * h;
    if (ps.GetUsesRotationalSpeed())
        for (int i = first; i < count; ++i)
            ps.rotation[i] += ps.rotationalSpeed[i] * h;
    ApplyPostSimulationModules(ps, first, h);
}

// Runs after the movement, so birth sub-emitters and collisions see the new positions.
void ParticleSystem::ApplyPostSimulationModules(ParticleSystemParticles& ps, int first, float h)
{
    if (m_SubModule->GetEnabled())
        m_SubModule->EmitBirth(*m_ReadOnlyState, *m_State, ps, first, ps.GetParticleCount(), h);
    if (m_CollisionModule->GetEnabled())
        m_CollisionModule->Update(*this, *m_ReadOnlyState, *m_State, ps, first, h);
}

// Removes by moving the last particle into the gap, so the order is not kept. With a count of 5,
// removing index 1 copies particle 4 there and leaves 4. The caller must resize the arrays
// afterwards.
void ParticleSystem::RemoveParticle(ParticleSystemParticles& ps, int index, int& count)
{
    // The death sub-emitters exist only during an update. A death emits over the first 1e-4 s of
    // a 1 s cycle: the bursts at time 0 and practically nothing of a rate.
    dynamic_array<SubEmitterEmissionData>& deaths = m_State->subEmitters[SubModule::kDeath];
    for (size_t j = 0; j < deaths.size(); ++j)
    {
        // A fresh state per death and sub-emitter, so no emission fraction carries over from one
        // death to the next. It is triggered before the copy below overwrites the dying particle.
        ParticleSystemEmissionState fresh;
        TriggerSubEmitter(fresh, deaths[j], *m_ReadOnlyState, *m_State, ps, SubModule::kDeath, int(j), index, 0.0f, 1e-4f, 1.0f);
    }
    const int last = count - 1;
    if (index != last)
        ps.CopyParticle(last, index);
    count = last;
}

void ParticleSystem::EmitParticles(ParticleSystemParticles& ps, float cycleTime, float h, int continuousCount, int count, int remainingSteps)
{
    if (count <= 0)
        return;
    int first = ps.GetParticleCount();
    const int64_t wanted = int64_t(first) + int64_t(count);
    // Cuts the request to the maximum: 990 particles plus 30 with a maximum of 1000 create 10. The
    // sum is in 64 bits, so a huge count cannot overflow it.
    const int newCount = int(std::min<int64_t>(wanted, std::max(0, m_InitialModule.GetMaxNumParticles())));
    ps.Resize(newCount);
    // If the maximum was lowered below the current count, Resize drops the surplus and first moves
    // back to the new end, leaving nothing to initialize.
    first = std::min(first, newCount);
    InitializeNewParticles(ps, first, h, cycleTime, continuousCount, remainingSteps);
}

void ParticleSystem::InitializeNewParticles(ParticleSystemParticles& ps, int first, float h, float cycleTime, int continuousCount, int remainingSteps)
{
    const ParticleSystemState& state = *m_State;
    // With moveWithTransform the particles stay in the emitter's space, so localToWorld is left
    // out.
    const Matrix4x4f emission = m_ReadOnlyState->moveWithTransform ? Matrix4x4f() : state.localToWorld;
    InitializeNewParticles(ps, first, h, cycleTime, continuousCount, remainingSteps, state.emissionState, state.emitterVelocity, emission);
}

// Sets up the particles from first on, then advances each by the part of the step it has already
// lived, so that a steady rate does not come out in clumps once per step.
void ParticleSystem::InitializeNewParticles(ParticleSystemParticles& ps, int first, float h, float cycleTime, int continuousCount, int remainingSteps,
    const ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity, const Matrix4x4f& emission)
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    int count = ps.GetParticleCount();
    if (first >= count)
        return;
    m_InitialModule.InitNewParticles(roState, state, ps, emission, first, cycleTime);
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.PlaceNewParticles(roState, state, ps, emission, first);
    const float t = cycleTime / roState.lengthInSec;
    MinMaxCurve& speed = m_InitialModule.GetSpeedCurve();
    // Added after the start speed has scaled the direction, so the speed curve does not scale the
    // inherited velocity.
    const Vector3f inherited = emitterVelocity * m_InitialModule.GetInheritVelocity();
    for (int i = first; i < count; ++i)
    {
        ps.velocity[i] = ps.velocity[i] * speed.Evaluate(t, ps.GetParticleRandom(i, kStartSpeedRandomStream));
        ps.velocity[i] = ps.velocity[i] + inherited;
    }
    const float fraction = emissionState.fraction;
    const float spacing = emissionState.spacing;
    for (int i = first; i < count;)
    {
        const int k = i - first;
        // Share of the step the particle has already lived. A fraction of 0.5 and a spacing of
        // 0.25 give 0.125, 0.375, 0.625 and 0.875; particles past continuousCount, the bursts, get
        // 0 and start at the end of the step.
        const float f = k < continuousCount ? std::min(std::max((float(k) + fraction) * spacing, 0.0f), 1.0f) : 0.0f;
        const float a = f * h;
        ApplyPreSimulationModules(ps, i, i + 1, a);
        // The emission matrix holds the emitter's place at the end of the update, so earlier
        // births are moved back along its path. At velocity 5, a step of 0.02, f of 0.5 and 2
        // steps to come, that is 5 * 2.5 * 0.02 = 0.25 units.
        ps.position[i] = ps.position[i] - emitterVelocity * ((f + float(remainingSteps)) * h);
        ps.lifetime[i] -= a;
        // A lifetime shorter than the time already lived ends at once; the particle swapped into
        // slot i still has to be advanced, so i stays.
        if (ps.lifetime[i] < 0.0f && count > 0)
        {
            RemoveParticle(ps, i, count);
            continue;
        }
        ps.position[i] = ps.position[i] + (ps.velocity[i] + ps.animatedVelocity[i]) * a;
        if (ps.GetUsesRotationalSpeed())
            ps.rotation[i] += ps.rotationalSpeed[i] * a;
        if (m_SubModule->GetEnabled())
            m_SubModule->EmitBirth(roState, state, ps, i, i + 1, a);
        ++i;
    }
    ps.Resize(count);
}

// Appends the staged particles behind the live ones and empties the staging buffer. Resize comes
// first, because AppendFrom writes from index at onwards.
void ParticleSystem::MergeStagingParticles()
{
    const int staged = m_ParticlesStaging.GetParticleCount();
    if (staged == 0)
        return;
    const int at = m_Particles.GetParticleCount();
    m_Particles.Resize(at + staged);
    m_Particles.AppendFrom(m_ParticlesStaging, at, m_Particles.GetUsesAxisOfRotation(), m_Particles.GetNumEmitAccumulators() > 0);
    m_ParticlesStaging.Resize(0);
}

// Encloses the particle centres, adds the tails of stretched particles, then grows the box by the
// largest possible size. An empty system gets a zero box at the origin.
void ParticleSystem::UpdateBounds()
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemParticles& ps = m_Particles;
    const int count = ps.GetParticleCount();
    if (count == 0)
    {
        state.minMaxAABB = MinMaxAABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    MinMaxAABB box;
    if (UseProceduralBounds())
    {
        // Writes its result to state.minMaxAABB, which is only the starting box here and is grown
        // below like the other one.
        UpdateBoundsFromSettings();
        box = state.minMaxAABB;
    }
    else
        for (int i = 0; i < count; ++i)
            box.Encapsulate(ps.position[i]);
    if (!UseProceduralBounds() && state.renderer.present && state.renderer.renderMode == ParticleSystemRenderer::kStretch)
        for (int i = 0; i < count; ++i)
        {
            const Vector3f v = ps.velocity[i] + ps.animatedVelocity[i];
            const float speed2 = SqrMagnitude(v);
            if (speed2 > kStretchedBoundsEpsilon)
            {
                const float speed = std::sqrt(speed2);
                // Adds the tail behind the particle. With speed 4, velocityScale 0.5, lengthScale
                // 2 and size 1 the factor is 0.5 + 2 / 4 = 1, so the tail ends 4 units back.
                box.Encapsulate(ps.position[i] - v * (state.renderer.velocityScale + state.renderer.lengthScale * ps.size[i] / speed));
            }
        }
    // Takes the curves' maxima instead of the real sizes: a start size of up to 2 with a size
    // curve of up to 1.5 gives 2 * 0.71 * 1.5 = 2.13. A larger maxSize in the state wins.
    float p = m_InitialModule.GetSizeCurve().FindMinMax().maximum * kQuadHalfDiagonal;
    if (m_SizeModule->GetEnabled())
        p *= m_SizeModule->GetCurve().FindMinMax().maximum;
    if (m_SizeBySpeedModule->GetEnabled())
        p *= m_SizeBySpeedModule->GetCurve().FindMinMax().maximum;
    p = std::max(p, state.maxSize);
    const Vector3f grow(p, p, p);
    state.minMaxAABB = MinMaxAABB(box.GetMin() - grow, box.GetMax() + grow);
}

// Starts from the simulated colors and sizes and lets the modules change only the render copies,
// so their effect does not build up from frame to frame. By-speed modules work on the result of
// the plain ones.
void ParticleSystem::ApplyRenderModules(const ParticleSystemParticles& ps, ParticleRenderData& data, int first, int end, int capacity) const
{
    for (int i = first; i < end; ++i)
    {
        data.colors[i] = ps.color[i];
        data.sizes[i] = ps.size[i];
    }
    if (m_ColorModule->GetEnabled())
        m_ColorModule->UpdateRenderColors(ps, data.colors.data(), first, end);
    if (m_ColorBySpeedModule->GetEnabled())
        m_ColorBySpeedModule->UpdateRenderColors(ps, data.colors.data(), first, end);
    if (m_SizeModule->GetEnabled())
        m_SizeModule->Update(ps, data.sizes.data(), first, end);
    if (m_SizeBySpeedModule->GetEnabled())
        m_SizeBySpeedModule->Update(ps, data.sizes.data(), first, end);
    // The frames are allocated on first use and for the full capacity, not just up to end, so
    // other ranges can be filled later.
    if (m_UVModule->GetEnabled() && !data.hasSheetFrames)
    {
        data.sheetFrames.resize_initialized(size_t(capacity), 0.0f);
        data.hasSheetFrames = true;
    }
    // When the array exists but the module is off, the range is set to 0 so that no old frames
    // remain.
    if (m_UVModule->GetEnabled())
        m_UVModule->Update(ps, data.sheetFrames.data(), first, end);
    else if (data.hasSheetFrames)
        for (int i = first; i < end; ++i)
            data.sheetFrames[i] = 0.0f;
}
