#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class VelocityModule;
class ForceModule;
class ExternalForcesModule;
class ClampVelocityModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;
class CollisionModule;
class SubModule;
class ParticleSystemRenderer;

// The per-particle colours, sizes and sheet frames a renderer draws with (sheet frames only
// while a texture sheet animation module of a drawn system is on).
struct ParticleRenderData
{
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<float> sizes;
    dynamic_array<float> sheetFrames;
    bool hasSheetFrames = false;
};

// One module-based particle simulation: its timing settings, its particles, its sixteen
// modules and its run-time state. Playing systems advance once a frame on the job scheduler's
// workers (BeginUpdateAll to SyncJobs); the renderer on the same game object draws them.
class ParticleSystem : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(ParticleSystem, Kesto::Component, 198, false)
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void ResetFromContext() override;
    void Deactivate(int mode) override;

    // Play states and their changes.
    void Play(bool allowPrewarm = true);
    void Stop();
    void Pause();
    void Clear(bool updateBounds = true);
    bool IsAlive() const;
    bool IsPlaying() const { return m_State->IsPlaying(); }
    bool IsPaused() const { return m_State->IsPaused(); }
    bool IsStopped() const { return m_State->IsStopped(); }

    // Particles from scripts and the engine.
    void Emit(int count);
    void Emit(const Particle& particle);
    int GetParticleCount() const { return m_Particles.GetParticleCount(); }
    void SetParticles(const Particle* records, int count);
    void GetParticles(Particle* records, int count);
    int GetSafeCollisionEventSize() const { return m_Particles.collisionEvents.GetCompletedCount(); }
    int GetCollisionEvents(int gameObjectInstanceID, ScriptParticleCollisionEvent* events, int max) const;
    void GetNumTiles(int& x, int& y) const;

    // The frame of all listed systems.
    static void BeginUpdateAll();
    // The same with the frame's delta time given (the time manager's otherwise).
    static void BeginUpdateAll(float deltaTime);
    static void SyncJobs();
    static void EndUpdateAll();
    // One system's simulation over dt (a job, or a main-thread update).
    void Update(ParticleSystemParticles& ps, float dt, bool fixedTimeStep, bool useProcedural, int rayBudget);
    void UpdateBounds();
    static float GetStepDeltaTime(bool fixedTimeStep, float dt);
    // Colours, sizes and sheet frames of [first, end) for drawing, from the render modules.
    void ApplyRenderModules(const ParticleSystemParticles& ps, ParticleRenderData& data, int first, int end, int capacity) const;
    bool IsInUpdateList() const { return m_UpdateListIndex >= 0; }
    // Fires the particle's death sub-emitters, moves the last particle into its place and
    // lowers count by one (the arrays are resized by the caller).
    void RemoveParticle(ParticleSystemParticles& ps, int index, int& count);

    // Advancing by a given time at once (restarting the cycle or not); the system ends paused.
    void Simulate(float t, bool restart);
    void Prewarm();
    // The main-thread update of one system over dt.
    void UpdateImmediate(float dt, bool fixedTimeStep, bool useProcedural, int rayBudget);
    // Where a restart simulation of T seconds starts; false when everything would be dead.
    bool ComputeSimulationStart(float T, float& duration);
    // The longest chain of lifetimes through the sub-emitters (each system counted once a chain).
    float GetMaxSubEmitterLifetime(float inheritedLifetime) const;
    // Whether the settings allow rebuilding the particles from their emitted batches.
    bool CheckSupportsProcedural() const;
    bool UseProceduralUpdate() const;
    void AddEmissionCommand(float emitTime, float step, int continuousCount, int count);
    void UpdateProcedural();
    // Visibility of the renderer: an unseen procedural system is culled and re-simulated to the
    // present when seen again.
    void RendererBecameInvisible();
    void RendererBecameVisible();
    void Cull();

    // Sub-emitters. Emits or records one trigger for a parent particle; the particle count.
    static int TriggerSubEmitter(ParticleSystemEmissionState& emissionState, SubEmitterEmissionData& data,
        const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, const ParticleSystemParticles& ps, int kind, int index,
        int particle, float fromTime, float step, float cycleLength);
    // Emits the particles of one trigger into the staging particles or the live ones.
    void EmitFromSubEmitterCommand(const SubEmitterCommand& command, bool toStaging);
    int SetupSubEmitters();
    int EstimateSubEmitterTriggers(float dt, bool fixedTimeStep);
    void PlaybackSubEmitterCommands();
    void ReleaseSubEmitterData();
    // The most triggers one parent records in one frame.
    enum { kMaxSubEmitterCommands = 1024 };
    // The most steps one update runs (200 s at the default fixed step), and the most particle
    // steps (steps times particles) a prewarm or simulation runs (10,000 particles over 200
    // steps): time beyond either is dropped.
    enum { kMaxSimulationSteps = 10000 };
    static constexpr double kMaxParticleSteps = 2e6;
    // One frame's update steps less: a runaway speed must not stall every frame.
    static constexpr double kMaxFrameParticleSteps = 5e5;

    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnlyState; }
    const ParticleSystemReadOnlyState& GetReadOnlyState() const { return *m_ReadOnlyState; }
    ParticleSystemState& GetState() { return *m_State; }
    const ParticleSystemState& GetState() const { return *m_State; }
    ParticleSystemParticles& GetParticles() { return m_Particles; }
    const ParticleSystemParticles& GetParticles() const { return m_Particles; }
    ParticleSystemParticles& GetStagingParticles() { return m_ParticlesStaging; }
    InitialModule& GetInitialModule() { return m_InitialModule; }
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() { return *m_SizeModule; }
    RotationModule& GetRotationModule() { return *m_RotationModule; }
    ColorModule& GetColorModule() { return *m_ColorModule; }
    UVModule& GetUVModule() { return *m_UVModule; }
    VelocityModule& GetVelocityModule() { return *m_VelocityModule; }
    ForceModule& GetForceModule() { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeedModule; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeedModule; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeedModule; }
    CollisionModule& GetCollisionModule() { return *m_CollisionModule; }
    SubModule& GetSubModule() { return *m_SubModule; }
    int GetRayBudget() const { return m_RayBudget; }
    int GetRaycastCountdown() const { return m_RaycastCountdown; }

    // The systems that advance each frame, in list order.
    static const dynamic_array<ParticleSystem*>& GetUpdateList();
    // Whether this frame's jobs were started and not yet finished.
    static bool AreJobsPending();

    static void InitializeClass();
    static void CleanupClass();

private:
    friend struct ParticleSystemFrame;

    void AddToUpdateList();
    void RemoveFromUpdateList();
    void MakePlayingWithoutEmission();
    // The transform's world pose without scale, its inverse and the lossy scale.
    void ReadTransform(Matrix4x4f& localToWorld, Matrix4x4f& worldToLocal, Vector3f& scale);
    // Copies what a job may need of the renderer and the physics settings (main thread).
    void TakeSnapshots();
    void PrepareUpdate(float dt, bool fixedTimeStep);
    void FinishUpdate();
    void UpdateSteps(ParticleSystemParticles& ps, float step, bool useProcedural);
    void StepParticles(ParticleSystemParticles& ps, int first, float h);
    void ApplyPreSimulationModules(ParticleSystemParticles& ps, int first, int end, float h);
    void EmitParticles(ParticleSystemParticles& ps, float cycleTime, float h, int continuousCount, int count, int remainingSteps);
    void InitializeNewParticles(ParticleSystemParticles& ps, int first, float h, float cycleTime, int continuousCount, int remainingSteps);
    void InitializeNewParticles(ParticleSystemParticles& ps, int first, float h, float cycleTime, int continuousCount, int remainingSteps,
        const ParticleSystemEmissionState& emissionState, const Vector3f& emitterVelocity, const Matrix4x4f& emission);
    void AdvanceTime(float step);
    float GetMaxSubEmitterLifetime(float inheritedLifetime, dynamic_array<const ParticleSystem*>& chain) const;
    void UpdateBoundsFromSettings();
    bool UseProceduralBounds() const;
    void ApplyPostSimulationModules(ParticleSystemParticles& ps, int first, float h);
    void MergeStagingParticles();
    void EnsureFullLayout();

    ParticleSystemParticles m_Particles;
    ParticleSystemParticles m_ParticlesStaging;
    ParticleSystemReadOnlyState* m_ReadOnlyState;
    ParticleSystemState* m_State;
    InitialModule m_InitialModule;
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    SizeModule* m_SizeModule;
    RotationModule* m_RotationModule;
    ColorModule* m_ColorModule;
    UVModule* m_UVModule;
    VelocityModule* m_VelocityModule;
    ForceModule* m_ForceModule;
    ExternalForcesModule* m_ExternalForcesModule;
    ClampVelocityModule* m_ClampVelocityModule;
    SizeBySpeedModule* m_SizeBySpeedModule;
    RotationBySpeedModule* m_RotationBySpeedModule;
    ColorBySpeedModule* m_ColorBySpeedModule;
    CollisionModule* m_CollisionModule;
    SubModule* m_SubModule;
    float m_DeltaTime;
    int m_CollisionQuality;
    int m_RaycastInterval;
    int m_RaycastCountdown;
    int m_RayBudget;
    int m_UpdateListIndex;
};

void RegisterClass_ParticleSystem();
