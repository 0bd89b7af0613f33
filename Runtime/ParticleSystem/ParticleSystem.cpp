/*
 * Runs the life cycle of a particle system: loading and checking its settings, changing its play
 * state, taking particles in from callers, and keeping the list of systems that advance each
 * frame. A load passes through Transfer and then AwakeAfterLoad, which reads the transform and may
 * call Play. The play calls work by setting flags in m_State and by entering or leaving the update
 * list. Worker jobs may be updating a listed system, so Deactivate and the destructor call
 * SyncJobs before they delist it. Particles supplied as records set invalidateProcedural, because
 * no emission command describes them.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/CurveModules.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // A function-local static is constructed on the first call, whichever caller comes first. The
    // list holds plain pointers and owns nothing, so a system has to leave it before it is
    // destroyed.
    dynamic_array<ParticleSystem*>& UpdateList()
    {
        static dynamic_array<ParticleSystem*> s_List(kMemDynamicArray);
        return s_List;
    }

    // The cast relies on InitializeClass registering this callback under ParticleSystem's own
    // class ID.
    void OnDidModifyMesh(Object* receiver, int, MessageData&)
    {
        static_cast<ParticleSystem*>(receiver)->GetShapeModule().RebuildMeshCache();
    }
    void OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
    {
        static_cast<ParticleSystem*>(receiver)->GetShapeModule().ForgetMesh();
    }
}

// The infinity tests come before the clamps because infinity passes a lower bound such as 0.1 and
// would stay. The result reports infinite input alone: a value that was merely clamped still
// returns true.
bool ParticleSystemReadOnlyState::CheckConsistency()
{
    // Infinite values from a file become the defaults.
    const bool infinite = std::isinf(lengthInSec) || std::isinf(startDelay) || std::isinf(speed);
    if (std::isinf(lengthInSec))
        lengthInSec = 5.0f;
    if (std::isinf(startDelay))
        startDelay = 0.0f;
    if (std::isinf(speed))
        speed = 1.0f;
    // The negated comparisons also catch NaN, for which >= is false: a NaN duration becomes 0.1
    // and a NaN speed 0. A test written as lengthInSec < 0.1f would let NaN through.
    lengthInSec = !(lengthInSec >= 0.1f) ? 0.1f : lengthInSec;
    startDelay = !(startDelay >= 0.0f) ? 0.0f : startDelay;
    speed = !(speed >= 0.0f) ? 0.0f : speed;
    return !infinite;
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ReadOnlyState(new ParticleSystemReadOnlyState()), m_State(new ParticleSystemState()),
      m_SizeModule(new SizeModule()), m_RotationModule(new RotationModule()), m_ColorModule(new ColorModule()),
      m_UVModule(new UVModule()), m_VelocityModule(new VelocityModule()), m_ForceModule(new ForceModule()),
      m_ExternalForcesModule(new ExternalForcesModule()), m_ClampVelocityModule(new ClampVelocityModule()),
      m_SizeBySpeedModule(new SizeBySpeedModule()), m_RotationBySpeedModule(new RotationBySpeedModule()),
      m_ColorBySpeedModule(new ColorBySpeedModule()), m_CollisionModule(new CollisionModule()), m_SubModule(new SubModule()),
      m_DeltaTime(1.0f), m_CollisionQuality(0), m_RaycastInterval(0), m_RaycastCountdown(0), m_RayBudget(0), m_UpdateListIndex(-1)
{
}

ParticleSystem::~ParticleSystem()
{
    // A job may still be updating this system.
    if (IsInUpdateList())
        SyncJobs();
    // The list stores a raw pointer to this object, so the entry goes before the members are
    // freed.
    RemoveFromUpdateList();
    delete m_ReadOnlyState;
    delete m_State;
    delete m_SizeModule;
    delete m_RotationModule;
    delete m_ColorModule;
    delete m_UVModule;
    delete m_VelocityModule;
    delete m_ForceModule;
    delete m_ExternalForcesModule;
    delete m_ClampVelocityModule;
    delete m_SizeBySpeedModule;
    delete m_RotationBySpeedModule;
    delete m_ColorBySpeedModule;
    delete m_CollisionModule;
    delete m_SubModule;
}

template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    m_ReadOnlyState->Transfer(transfer);
    // CheckConsistency stands left of the && so that it corrects the settings on writes as well;
    // just the warning is limited to reading.
    if (!m_ReadOnlyState->CheckConsistency() && transfer.IsReading())
        WarningStringWithInstanceID("Particle system duration, start delay or playback speed is infinite: the default is used", GetInstanceID());
    transfer.Transfer(m_InitialModule, "InitialModule");
    m_InitialModule.CheckConsistency();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.CheckConsistency();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.CheckConsistency();
    transfer.Transfer(*m_SizeModule, "SizeModule");
    transfer.Transfer(*m_RotationModule, "RotationModule");
    transfer.Transfer(*m_ColorModule, "ColorModule");
    transfer.Transfer(*m_UVModule, "UVModule");
    m_UVModule->CheckConsistency();
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule->CheckConsistency();
    transfer.Transfer(*m_SizeBySpeedModule, "SizeBySpeedModule");
    m_SizeBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_RotationBySpeedModule, "RotationBySpeedModule");
    m_RotationBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_ColorBySpeedModule, "ColorBySpeedModule");
    m_ColorBySpeedModule->CheckConsistency();
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    m_CollisionModule->CheckConsistency();
    transfer.Transfer(*m_SubModule, "SubModule");
    if (transfer.IsReading())
    {
        // Worked out after the modules above hold their new values, since the answer depends on
        // the settings.
        m_State->supportsProcedural = CheckSupportsProcedural();
        m_State->invalidateProcedural = true;
    }
}

// Reseeding and mesh binding also happen for inactive objects; the rest needs an active object and
// a nonzero mode. The pose is read before Play so that a prewarm finds the current one in the
// state.
void ParticleSystem::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    m_InitialModule.Reseed(*m_ReadOnlyState);
    m_ShapeModule.BindMesh(*this, *m_ReadOnlyState);
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || mode == 0 || !go->IsActive())
        return;
    ReadTransform(m_State->localToWorld, m_State->worldToLocal, m_State->emitterScale);
    m_State->maxSize = 0.0f;
    m_State->invalidateProcedural = false;
    if (m_ReadOnlyState->playOnAwake)
        Play(true);
    // Relists a system that was playing or still had particles when Deactivate took it off the
    // list. If Play has just listed it, the call does nothing.
    if (GetParticleCount() > 0 || m_State->playing)
        AddToUpdateList();
}

void ParticleSystem::ResetFromContext()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || go->QueryComponentDerivedFrom(ParticleSystemRenderer::GetClassIDStatic()) != nullptr)
        return;
    EngineString error;
    Kesto::Component* added = AddComponentByName(*go, "ParticleSystemRenderer", &error);
    if (added == nullptr)
    {
        ErrorString(error.c_str());
        return;
    }
    // The cast rests on the class name given to AddComponentByName. Slot 0 must exist before it is
    // assigned, hence the count test first.
    ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(*added);
    if (renderer.GetMaterialCount() < 1)
        renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Kesto::Material>(), 0);
}

void ParticleSystem::Deactivate(int mode)
{
    Super::Deactivate(mode);
    // The jobs must end before the list changes under them. The playing flag is left alone, which
    // lets AwakeAfterLoad resume the system later.
    SyncJobs();
    RemoveFromUpdateList();
}

void ParticleSystem::Play(bool allowPrewarm)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive() || m_State->isSubEmitter)
        return;
    ParticleSystemState& state = *m_State;
    state.stopEmitting = false;
    state.playing = true;
    // Set by Stop and cleared by Pause, so Play starts a new cycle after the first and continues
    // the old one after the second. With prewarm on, the start delay is not applied, even when
    // allowPrewarm is false.
    if (state.needRestart)
    {
        if (m_ReadOnlyState->prewarm)
        {
            if (allowPrewarm)
                Prewarm();
        }
        else
            state.delayT = m_ReadOnlyState->startDelay;
        // These follow Prewarm on purpose: the live cycle starts from time zero and fresh emission
        // state, whatever the prewarm left in the fields.
        state.playing = true;
        state.t = 0.0f;
        state.numLoops = 0;
        state.invalidateProcedural = false;
        state.accumulatedDt = 0.0f;
        state.emissionState = ParticleSystemEmissionState();
    }
    if (state.culled && UseProceduralUpdate())
        Cull();
    else
        AddToUpdateList();
}

void ParticleSystem::Stop()
{
    // The system stays listed and playing, so particles already alive keep advancing while
    // emission is off.
    m_State->needRestart = true;
    m_State->stopEmitting = true;
}

void ParticleSystem::Pause()
{
    m_State->playing = false;
    m_State->needRestart = false;
    RemoveFromUpdateList();
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.Resize(0);
    m_ParticlesStaging.Resize(0);
    // Recorded batches go too, or a procedural rebuild could bring the cleared particles back.
    m_State->emissionCommands.clear();
    // With emission stopped and no particles left there is nothing to advance, so a stopped system
    // ends here; an emitting one plays on.
    if (m_State->stopEmitting)
    {
        m_State->playing = false;
        RemoveFromUpdateList();
    }
    if (updateBounds)
    {
        TakeSnapshots();
        UpdateBounds();
        FinishUpdate();
    }
}

bool ParticleSystem::IsAlive() const
{
    // A paused system counts as alive even with no particles.
    return m_State->playing || m_State->IsPaused() || GetParticleCount() > 0;
}

void ParticleSystem::MakePlayingWithoutEmission()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive())
        return;
    // Particles added by the caller need updates to age and move, but must not start regular
    // emission. On an inactive object nothing changes, and the Emit overloads still add their
    // particles.
    m_State->playing = true;
    m_State->stopEmitting = true;
    AddToUpdateList();
}

void ParticleSystem::Emit(int count)
{
    if (count <= 0)
        return;
    MakePlayingWithoutEmission();
    ParticleSystemState& state = *m_State;
    // The particles should start at the transform's present pose, while the state must keep the
    // pose it held before the call. It is therefore swapped in for EmitParticles and put back
    // afterwards.
    const Matrix4x4f savedLocalToWorld = state.localToWorld;
    const Matrix4x4f savedWorldToLocal = state.worldToLocal;
    const Vector3f savedScale = state.emitterScale;
    ReadTransform(state.localToWorld, state.worldToLocal, state.emitterScale);
    EmitParticles(m_Particles, state.t, 0.0f, 0, count, 0);
    state.localToWorld = savedLocalToWorld;
    state.worldToLocal = savedWorldToLocal;
    state.emitterScale = savedScale;
}

void ParticleSystem::Emit(const Particle& particle)
{
    ParticleSystemState& state = *m_State;
    state.invalidateProcedural = true;
    Particle record = particle;
    // Remaining lifetime may not exceed the starting one: 8 of 5 seconds becomes 5. The negated
    // test below then drops zero, negative and NaN lifetimes.
    record.lifetime = std::min(record.lifetime, record.startLifetime);
    state.maxSize = std::max(state.maxSize, record.size);
    if (!(record.lifetime > 0.0f))
        return;
    MakePlayingWithoutEmission();
    m_Particles.AddParticle(record);
    // Still not playing means the object is inactive, so no frame update will refresh the bounds.
    if (!state.playing)
    {
        TakeSnapshots();
        UpdateBounds();
    }
}

// Copying to or from Particle records needs the optional arrays present. The layout is extended
// here and not reduced.
void ParticleSystem::EnsureFullLayout()
{
    if (!m_Particles.GetUsesAxisOfRotation())
        m_Particles.SetUsesAxisOfRotation();
    if (m_Particles.GetNumEmitAccumulators() < ParticleSystemParticles::kMaxEmitAccumulators)
        m_Particles.SetNumEmitAccumulators(ParticleSystemParticles::kMaxEmitAccumulators);
}

void ParticleSystem::SetParticles(const Particle* records, int count)
{
    count = std::max(count, 0);
    ParticleSystemState& state = *m_State;
    state.invalidateProcedural = true;
    dynamic_array<Particle> clamped(kMemDynamicArray);
    clamped.assign(records, records + count);
    for (Particle& p : clamped)
    {
        p.lifetime = std::min(p.lifetime, p.startLifetime);
        state.maxSize = std::max(state.maxSize, p.size);
    }
    EnsureFullLayout();
    m_Particles.Resize(count);
    m_Particles.CopyFromArrayAOS(clamped.data(), count);
    int live = count;
    // RemoveParticle moves the last particle into slot i, so i stays put to test the newcomer.
    // Lifetimes 2, -1, 3 give a removal at i = 1, then 3 is tested in that slot, and live ends at
    // 2. A lifetime of exactly 0 is kept.
    for (int i = 0; i < live;)
    {
        if (m_Particles.lifetime[i] < 0.0f)
            RemoveParticle(m_Particles, i, live);
        else
            ++i;
    }
    m_Particles.Resize(live);
    if (!state.playing)
    {
        TakeSnapshots();
        UpdateBounds();
    }
}

void ParticleSystem::GetParticles(Particle* records, int count)
{
    EnsureFullLayout();
    m_Particles.CopyToArrayAOS(records, std::min(count, GetParticleCount()));
}

int ParticleSystem::GetCollisionEvents(int gameObjectInstanceID, ScriptParticleCollisionEvent* events, int max) const
{
    return m_Particles.collisionEvents.GetEventsForGameObject(gameObjectInstanceID, events, max);
}

void ParticleSystem::GetNumTiles(int& x, int& y) const
{
    x = y = 1;
    if (m_UVModule->GetEnabled())
        m_UVModule->GetNumTiles(x, y);
}

void ParticleSystem::ReadTransform(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal, Vector3f& scale)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (transform == nullptr)
        return;
    // The matrix leaves scale out, and scale is returned separately. A matrix that cannot be
    // inverted yields an identity inverse; with no transform the arguments keep their old values.
    localToWorld = transform->GetLocalToWorldMatrixNoScale();
    if (!Matrix4x4f::InvertAffine(localToWorld, worldToLocal))
        worldToLocal.SetIdentity();
    scale = transform->GetWorldScaleLossy();
}

void ParticleSystem::AddToUpdateList()
{
    if (m_UpdateListIndex >= 0)
        return;
    dynamic_array<ParticleSystem*>& list = UpdateList();
    // While a system is listed, its index is its own position in the list, which makes removal
    // possible without a search.
    m_UpdateListIndex = int(list.size());
    list.push_back(this);
}

void ParticleSystem::RemoveFromUpdateList()
{
    if (m_UpdateListIndex < 0)
        return;
    dynamic_array<ParticleSystem*>& list = UpdateList();
    // The last entry fills the gap: removing B from A, B, C, D gives A, D, C, with D's index now
    // 1. List order is not kept. When this system is itself the last, the first two assignments
    // change nothing, and resetting the index at the end marks it unlisted.
    ParticleSystem* last = list.back();
    list[size_t(m_UpdateListIndex)] = last;
    last->m_UpdateListIndex = m_UpdateListIndex;
    list.pop_back();
    m_UpdateListIndex = -1;
}

const dynamic_array<ParticleSystem*>& ParticleSystem::GetUpdateList()
{
    return UpdateList();
}

void ParticleSystem::InitializeClass()
{
    UpdateList().reserve(32);
    RegisterMessageCallback(GetClassIDStatic(), kOnDidModifyMeshDelete, &OnDidModifyMeshDelete, 0);
    RegisterMessageCallback(GetClassIDStatic(), kOnDidModifyMesh, &OnDidModifyMesh, 0);
}

void ParticleSystem::CleanupClass()
{
}

KESTO_IMPLEMENT_OBJECT_CLASS(ParticleSystem)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ParticleSystem, &ParticleSystem::InitializeClass, nullptr, &ParticleSystem::CleanupClass)
