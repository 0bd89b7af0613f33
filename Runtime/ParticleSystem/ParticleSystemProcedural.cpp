// Advancing a system by a given time at once, prewarm, the procedural update that rebuilds the
// particles from their emitted batches, the bounds from the settings and the culling of unseen
// systems.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Used in two ways: as a time, it keeps a rounding leftover from costing one more emission
    // step; as a part of a particle, it nudges the carried fraction up.
    const float kCarryEpsilon = 1e-4f;

    float FixedDeltaTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
    }

    // Without a time manager the clock stands at 0, so a culled system counts no unseen time.
    double GameTime()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetCurTime() : 0.0;
    }

    bool CurveConverts(const MinMaxCurve& curve) { return curve.FitsEightSegments(); }
}

// With restart the system is cleared and set to a start time shortly before t, and only the last
// stretch, as long as a particle can live, is really updated. Without it the present particles are
// stepped on by t. Both ways end paused and off the update list, so a caller that wants the system
// to go on must call Play afterwards, as RendererBecameVisible does.
void ParticleSystem::Simulate(float t, bool restart)
{
    if (!std::isfinite(t))
    {
        WarningStringWithInstanceID("ParticleSystem.Simulate was given a time that is not a finite number: nothing is simulated", GetInstanceID());
        return;
    }
    SyncJobs();
    ParticleSystemState& state = *m_State;
    if (restart)
    {
        m_InitialModule.Reseed(*m_ReadOnlyState);
        m_ShapeModule.Reseed(*m_ReadOnlyState);
        state.needRestart = true;
        state.stopEmitting = true;
        Clear(true);
        Play(false);
        // The start delay uses up time first: a delay of 2 and t = 5 leave t = 3 and no delay,
        // while t = 1 leaves a delay of 1 and t = 0.
        if (state.delayT > 0.0f)
        {
            const float remaining = state.delayT - t;
            state.delayT = std::max(0.0f, remaining);
            t = remaining > 0.0f ? 0.0f : -remaining;
        }
        float duration = 0.0f;
        // False means there is nothing to show at t, or no usable step or length. The system is
        // left empty and still marked for a restart.
        if (!ComputeSimulationStart(t, duration))
        {
            state.needRestart = true;
            state.stopEmitting = true;
            Clear(true);
            return;
        }
        UpdateImmediate(duration, true, UseProceduralUpdate(), 0);
    }
    else
    {
        state.playing = true;
        // Continuing must keep the particles already there, so the procedural path, which rebuilds
        // them from emitted batches, stays off.
        UpdateImmediate(t, true, false, 0);
    }
    state.playing = false;
    state.needRestart = false;
    RemoveFromUpdateList();
}

// Time 0 of a prewarmed loop should look as if earlier cycles had run. Simulate gets there because
// ComputeSimulationStart moves the negative start up by whole cycles.
void ParticleSystem::Prewarm()
{
    if (m_ReadOnlyState->prewarm && m_ReadOnlyState->looping)
        Simulate(0.0f, true);
}

void ParticleSystem::UpdateImmediate(float dt, bool fixedTimeStep, bool useProcedural, int rayBudget)
{
    // The update bounds its steps (a lifetime or a time of 1e8 s from a file would otherwise
    // step for hours); a time that is not a number steps nothing.
    if (!(dt >= 0.0f))
        dt = 0.0f;
    // Update is called directly here, so the state is marked as outside a job before any of the
    // three stages runs.
    m_State->inJob = false;
    PrepareUpdate(dt, fixedTimeStep);
    Update(m_Particles, dt, fixedTimeStep, useProcedural, rayBudget);
    FinishUpdate();
}

// Finds where to start so that updating for duration ends at T with every particle that can still
// be alive. With T = 10.1, a step of 0.25, a longest lifetime of 2 and a length of 5, frac is 0.1,
// duration 2.1 and start 8, which is 3 s into the cycle. It also works out the fraction of a
// particle that emission would have carried into that moment.
bool ParticleSystem::ComputeSimulationStart(float T, float& duration)
{
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    ParticleSystemState& state = *m_State;
    const float fixed = FixedDeltaTime();
    const float lMax = m_InitialModule.GetLifeTimeCurve().FindMinMax().maximum;
    const float L = roState.lengthInSec;
    if (!(fixed > 0.0f) || !std::isfinite(T) || !(L > 0.0f))
        return false;
    // The last particle is born by L and lives at most lMax, so a system of 5 s with lifetimes of
    // 2 s is empty after 7.
    if (!roState.looping && lMax + L < T)
        return false;
    // Lifetimes beyond what an update can step (or not numbers) count as that much.
    const float maxDuration = fixed * float(kMaxSimulationSteps);
    float D = std::max(lMax, m_SubModule->GetEnabled() ? GetMaxSubEmitterLifetime(lMax) : 0.0f);
    // The negated comparison also catches NaN, which then counts as the longest duration.
    if (!(D <= maxDuration))
        D = maxDuration;
    if (!(D >= 0.0f))
        D = 0.0f;
    const float frac = std::fmod(T, fixed);
    duration = D + frac;
    float start = T - D - frac;
    float end;
    float sign = 1.0f;
    if (!roState.prewarm)
    {
        // A T shorter than the lifetimes simply runs from 0: T = 1 with D = 2 gives duration 1 and
        // start 0.
        duration = std::min(T, D + frac);
        start = std::max(0.0f, start);
        end = 2.0f * start;
    }
    else
    {
        // Prewarm may start before 0. With T = 0, D = 7 and L = 5 the start is -7; two cycles are
        // added, giving 3, and 7 s from there end at 10, the beginning of a cycle, just where T =
        // 0 is.
        sign = start >= 0.0f ? 1.0f : -1.0f;
        const float span = std::fabs(start);
        // Whole cycles at once; a loop would take forever on a huge lifetime.
        if (start < 0.0f)
            start += std::ceil(-start / L) * L;
        // Beyond float precision the whole cycles do not reach 0 exactly.
        if (!(start >= 0.0f))
            start = 0.0f;
        end = start + span;
    }
    state.t = std::fmod(start, L);
    ParticleSystemEmissionState carry;
    float f = 0.0f;
    if (start + kCarryEpsilon < end && fixed > 0.0f)
    {
        // The carried fraction of the stretch before the start; bounded like the update's steps.
        const int64_t steps = std::min<int64_t>(int64_t(std::min((end - start) / fixed, 1e9f)) + 1, kMaxSimulationSteps);
        // The counts are thrown away; the walk is made only for the fraction left in carry, and no
        // particle is created.
        for (int64_t k = 0; k < steps && start + kCarryEpsilon < end; ++k)
        {
            int count = 0, rateCount = 0;
            if (m_EmissionModule.GetEnabled())
                m_EmissionModule.CalculateEmission(carry, count, rateCount, Vector3f::zero, std::fmod(start, L), std::fmod(start + fixed, L), fixed, L);
            start += fixed;
        }
        f = carry.fraction;
    }
    // A start below 0 takes the rest up to a whole particle instead: 0.3 becomes 0.7.
    if (sign <= 0.0f)
        f = 1.0f - f;
    state.emissionState.fraction = f + kCarryEpsilon;
    return true;
}

// The procedural update gets each particle from its batch and age alone, so whatever depends on
// the steps in between is refused here: collisions, speed clamping, sub emitters, emission by
// distance and forces drawn anew each frame. Curves must also fit eight segments.
bool ParticleSystem::CheckSupportsProcedural() const
{
    // In world space, older batches would need the transform they were emitted with, but
    // UpdateProcedural has only the present one.
    if (!m_ReadOnlyState->moveWithTransform)
        return false;
    const int lifetimeMode = m_InitialModule.GetLifeTimeCurve().GetMode();
    if (lifetimeMode != kMinMaxScalar && lifetimeMode != kMinMaxCurve)
        return false;
    if (m_EmissionModule.GetEmissionType() == EmissionModule::kEmissionTypeDistance)
        return false;
    if (m_ExternalForcesModule->GetEnabled() || m_ClampVelocityModule->GetEnabled() || m_RotationBySpeedModule->GetEnabled() ||
        m_CollisionModule->GetEnabled() || m_SubModule->GetEnabled())
        return false;
    if (m_RotationModule->GetEnabled() && !CurveConverts(m_RotationModule->GetCurve()))
        return false;
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.GetEnabled() && !(CurveConverts(velocity.GetX()) && CurveConverts(velocity.GetY()) && CurveConverts(velocity.GetZ())))
        return false;
    const ForceModule& force = *m_ForceModule;
    if (force.GetEnabled() &&
        (force.GetRandomizePerFrame() || !(CurveConverts(force.GetX()) && CurveConverts(force.GetY()) && CurveConverts(force.GetZ()))))
        return false;
    return true;
}

// Looks up the live renderer component, where UseProceduralBounds reads the snapshot; the two
// conditions must stay alike. Stretched particles are refused in both.
bool ParticleSystem::UseProceduralUpdate() const
{
    Kesto::GameObject* go = const_cast<ParticleSystem*>(this)->GetGameObjectPtr();
    const ParticleSystemRenderer* renderer =
        go != nullptr ? static_cast<ParticleSystemRenderer*>(go->QueryComponentDerivedFrom(ParticleSystemRenderer::GetClassIDStatic())) : nullptr;
    if (renderer != nullptr && renderer->GetRenderMode() == ParticleSystemRenderer::kStretch)
        return false;
    return m_State->supportsProcedural && !m_State->invalidateProcedural;
}

// The same test on the renderer's snapshot, for the update (which may run in a job).
bool ParticleSystem::UseProceduralBounds() const
{
    const ParticleSystemState& state = *m_State;
    if (state.renderer.present && state.renderer.renderMode == ParticleSystemRenderer::kStretch)
        return false;
    return state.supportsProcedural && !state.invalidateProcedural;
}

// Records a batch for UpdateProcedural to rebuild from, cut so that all batches together stay
// within the particle limit. With a limit of 100 and 90 already recorded, a count of 30 is stored
// as 10; at 100 nothing is stored. The sum is taken in 64 bits, so a large count cannot overflow
// it.
void ParticleSystem::AddEmissionCommand(float emitTime, float step, int continuousCount, int count)
{
    ParticleSystemState& state = *m_State;
    // An empty list resets the total, whatever an earlier run left in it.
    if (state.emissionCommands.empty())
        state.emissionCommandTotal = 0;
    const int64_t total = state.emissionCommandTotal;
    const int64_t capped = std::min<int64_t>(std::max(0, m_InitialModule.GetMaxNumParticles()), total + int64_t(count)) - total;
    if (capped <= 0)
        return;
    EmissionCommand command;
    command.emitTime = emitTime;
    command.age = 0.0f;
    command.fraction = state.emissionState.fraction;
    command.spacingStep = state.emissionState.spacing * step;
    command.count = int32_t(capped);
    command.continuousCount = continuousCount;
    command.reserved = 0;
    state.emissionCommands.push_back(command);
    state.emissionCommandTotal += capped;
}

// Empties the particle set and builds it again from the recorded batches, placing each particle
// directly at its age rather than stepping it. Rotation, velocity and force modules run once at
// the end, over the particles of all batches.
void ParticleSystem::UpdateProcedural()
{
    ParticleSystemState& state = *m_State;
    const ParticleSystemReadOnlyState& roState = *m_ReadOnlyState;
    ParticleSystemParticles& ps = m_Particles;
    ps.Resize(0);
    const Matrix4x4f emission = roState.moveWithTransform ? Matrix4x4f::identity : state.localToWorld;
    MinMaxCurve& speed = m_InitialModule.GetSpeedCurve();
    const Vector3f g = m_InitialModule.GetGravity(roState, state);
    dynamic_array<EmissionCommand>& commands = state.emissionCommands;
    for (size_t c = 0; c < commands.size();)
    {
        const EmissionCommand& command = commands[c];
        const int first = ps.GetParticleCount();
        m_InitialModule.EmitProcedural(roState, state, ps, command);
        const int count = ps.GetParticleCount();
        if (count == first)
        {
            // A batch that yields no particles gives its share of the limit back before its entry
            // is overwritten, since command refers to that same entry. The last batch takes its
            // place, and c stays put so that one is handled next.
            state.emissionCommandTotal -= command.count;
            commands[c] = commands.back();
            commands.pop_back();
            continue;
        }
        if (m_ShapeModule.GetEnabled())
            m_ShapeModule.PlaceNewParticles(roState, state, ps, emission, first);
        const float t = command.emitTime / roState.lengthInSec;
        for (int i = first; i < count; ++i)
        {
            const int k = i - first;
            ps.velocity[i] = ps.velocity[i] * speed.Evaluate(t, ps.GetParticleRandom(i, kStartSpeedRandomStream));
            // Continuous particles are spread over the step, while the rest of the batch shares
            // one age. With age 1, fraction 0.5 and spacingStep 0.01, the first two are 1.005 and
            // 1.015 old.
            const float a = k < command.continuousCount ? command.age + (float(k) + command.fraction) * command.spacingStep : command.age;
            // Position must come before velocity, as it needs the speed at birth. A speed of 2
            // under gravity of -10 for 1 s moves by 2 - 5 = -3 and ends at -8; the other order
            // would count gravity twice.
            ps.position[i] = ps.position[i] + ps.velocity[i] * a + g * (a * a * 0.5f);
            ps.velocity[i] = ps.velocity[i] + g * a;
        }
        ++c;
    }
    if (m_RotationModule->GetEnabled())
        m_RotationModule->UpdateProcedural(state, ps);
    if (m_VelocityModule->GetEnabled())
        m_VelocityModule->UpdateProcedural(roState, state, ps);
    if (m_ForceModule->GetEnabled())
        m_ForceModule->UpdateProcedural(roState, state, ps);
}

// Estimates the box from the extremes of the settings without reading a particle, so it does not
// change as particles come and go.
void ParticleSystem::UpdateBoundsFromSettings()
{
    ParticleSystemState& state = *m_State;
    const FloatRange lifetime = m_InitialModule.GetLifeTimeCurve().FindMinMax();
    const FloatRange speed = m_InitialModule.GetSpeedCurve().FindMinMax();
    const float lMax = lifetime.maximum;
    // A negative speed travels backwards along z: speeds from -1 to 3 over 2 s reach from -2 to 6.
    const float nearTravel = speed.minimum * lMax;
    const float farTravel = speed.maximum * lMax;
    MinMaxAABB box(Vector3f::zero, Vector3f::zero);
    box.Encapsulate(Vector3f(0.0f, 0.0f, nearTravel));
    box.Encapsulate(Vector3f(0.0f, 0.0f, farTravel));
    if (m_ShapeModule.GetEnabled())
        m_ShapeModule.GetProceduralBounds(box, state.emitterScale, nearTravel, farTravel);
    const Vector3f g = m_InitialModule.GetGravity(*m_ReadOnlyState, state) * (lMax * lMax * 0.5f);
    Vector3f low = box.GetMin(), high = box.GetMax();
    // Gravity widens the box only towards its pull. A g of -10 on y over 2 s lowers the bottom by
    // 20 and leaves the top alone.
    for (int k = 0; k < 3; ++k)
    {
        high[k] += std::max(0.0f, g[k]);
        low[k] += std::min(0.0f, g[k]);
    }
    if (m_VelocityModule->GetEnabled())
    {
        Vector3f minimum, maximum;
        m_VelocityModule->GetBounds(minimum, maximum, state.localToWorld, lMax);
        low = low + minimum;
        high = high + maximum;
    }
    if (m_ForceModule->GetEnabled())
    {
        Vector3f minimum, maximum;
        m_ForceModule->GetBounds(minimum, maximum, state.localToWorld, lMax);
        low = low + minimum;
        high = high + maximum;
    }
    state.minMaxAABB = MinMaxAABB(low, high);
}

// Drops the particles and stops updating, but keeps the cycle time and loop count, from which
// RendererBecameVisible later rebuilds the system.
void ParticleSystem::Cull()
{
    ParticleSystemState& state = *m_State;
    state.culled = true;
    Clear(false);
    state.cullTime = GameTime();
    RemoveFromUpdateList();
}

void ParticleSystem::RendererBecameInvisible()
{
    // Only a system that can be rebuilt for a given time may lose its particles here.
    if (!m_State->culled && UseProceduralUpdate())
        Cull();
}

void ParticleSystem::RendererBecameVisible()
{
    ParticleSystemState& state = *m_State;
    if (!state.culled)
        return;
    state.culled = false;
    if (state.stopEmitting || !state.playing || !UseProceduralUpdate())
        return;
    // The time played before culling plus the time unseen: t = 2 after 3 loops of 5 s makes 17,
    // and 4 s out of sight make 21.
    const double elapsed = (double(state.t) + double(state.numLoops) * double(m_ReadOnlyState->lengthInSec)) + (GameTime() - state.cullTime);
    Simulate(float(elapsed), true);
    // Simulate leaves the system paused, so it has to be set playing again.
    Play(true);
}
