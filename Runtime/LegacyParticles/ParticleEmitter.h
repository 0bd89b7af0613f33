#pragma once

#include <algorithm>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LinkedList.h"

class Rand;

// The emitting part of a legacy particle effect: owns the particles and, every frame, emits,
// then lets the animator, the world collider and the renderer on its game object do their part.
// Always one of the two concrete kinds, which place the new particles.
class ParticleEmitter : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(ParticleEmitter, Kesto::Component, 88, true)
public:
    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    // Fills the particles from firstNew to the end of the array and grows the bounds by them.
    virtual void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation, int firstNew) = 0;

    // The player loop's legacy particle phase: every active emitter's frame.
    static void UpdateAllParticleSystems();
    // The active emitters, in the order they became active.
    static List<ParticleEmitter>& GetActiveEmitters();
    void UpdateParticleSystem(float deltaTime);
    void UpdateManagerState(bool active);
    bool IsInActiveList() const { return m_ActiveNode.IsInList(); }
    void ResetEmitterPos();

    void TimedEmit(float deltaTime);
    void Emit(int count, float invDeltaTime);
    void EmitParticle(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color, float rotationDegrees,
        float angularVelocityDegrees);
    void EmitParticle(const InternalEmitParticleArguments& arguments);
    void ClearParticles();
    void ReadParticles(ScriptParticle* out, int first, int count) const;
    void WriteParticles(const ScriptParticle* in, int count);
    void InitParticleEnergy(Rand& rand, LegacyParticle& particle, float deltaTime) const;
    void CalcOffsets(Vector3f& velocity, Matrix3x3f& rotation, float invDeltaTime);

    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    ParticleEmitterInfo& GetInfo() { return m_Info; }
    const ParticleEmitterInfo& GetInfo() const { return m_Info; }
    int GetParticleCount() const { return int(m_Particles.size()); }
    float GetEmissionAccumulator() const { return m_EmissionAccumulator; }
    const Vector3f& GetEmitterPosition() const { return m_EmitterPosition; }
    const Vector3f& GetPreviousEmitterPosition() const { return m_PreviousEmitterPosition; }

    // The script API's fields; the setters marked so store max(0, value).
    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    float GetMinSize() const { return m_MinSize; }
    void SetMinSize(float v) { m_MinSize = std::max(0.0f, v); }
    float GetMaxSize() const { return m_MaxSize; }
    void SetMaxSize(float v) { m_MaxSize = std::max(0.0f, v); }
    float GetMinEnergy() const { return m_MinEnergy; }
    void SetMinEnergy(float v) { m_MinEnergy = std::max(0.0f, v); }
    float GetMaxEnergy() const { return m_MaxEnergy; }
    void SetMaxEnergy(float v) { m_MaxEnergy = std::max(0.0f, v); }
    float GetMinEmission() const { return m_MinEmission; }
    void SetMinEmission(float v) { m_MinEmission = std::max(0.0f, v); }
    float GetMaxEmission() const { return m_MaxEmission; }
    void SetMaxEmission(float v) { m_MaxEmission = std::max(0.0f, v); }
    float GetRndAngularVelocity() const { return m_RndAngularVelocity; }
    void SetRndAngularVelocity(float v) { m_RndAngularVelocity = std::max(0.0f, v); }
    float GetEmitterVelocityScale() const { return m_EmitterVelocityScale; }
    void SetEmitterVelocityScale(float v) { m_EmitterVelocityScale = v; }
    float GetAngularVelocity() const { return m_AngularVelocity; }
    void SetAngularVelocity(float v) { m_AngularVelocity = v; }
    const Vector3f& GetWorldVelocity() const { return m_WorldVelocity; }
    void SetWorldVelocity(const Vector3f& v) { m_WorldVelocity = v; }
    const Vector3f& GetLocalVelocity() const { return m_LocalVelocity; }
    void SetLocalVelocity(const Vector3f& v) { m_LocalVelocity = v; }
    const Vector3f& GetRndVelocity() const { return m_RndVelocity; }
    void SetRndVelocity(const Vector3f& v) { m_RndVelocity = v; }
    const Vector3f& GetTangentVelocity() const { return m_TangentVelocity; }
    void SetTangentVelocity(const Vector3f& v) { m_TangentVelocity = v; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool v) { m_UseWorldSpace = v; }
    bool GetRndRotation() const { return m_RndRotation; }
    void SetRndRotation(bool v) { m_RndRotation = v; }
    bool GetOneShot() const { return m_OneShot; }
    void SetOneShot(bool v) { m_OneShot = v; }

protected:
    // The frame's delta time of the time manager (the concrete emitters' time base).
    static float FrameDeltaTime();
    // Common start and end of every new particle of both concrete emitters.
    void InitParticlePathPoint(Rand& rand, LegacyParticle& p, const Vector3f& velocity, float dt) const;
    void InitParticleRandomVelocity(Rand& rand, LegacyParticle& p, const Matrix3x3f& rotation) const;
    void InitParticleSpin(Rand& rand, LegacyParticle& p) const;
    void InitParticleLook(Rand& rand, LegacyParticle& p) const;
    // The unit-ball sample of the legacy emitters: z, angle, radius in this order of draws, z
    // as (1 - u) - u (the scripts' random point rounds 1 - 2u once: the emitters keep theirs).
    static Vector3f RandomUnitBallSample(Rand& rand);

    bool m_Enabled;
    bool m_Emit;
    float m_MinSize;
    float m_MaxSize;
    float m_MinEnergy;
    float m_MaxEnergy;
    float m_MinEmission;
    float m_MaxEmission;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    Vector3f m_RndVelocity;
    float m_EmitterVelocityScale;
    Vector3f m_TangentVelocity;
    float m_AngularVelocity;
    float m_RndAngularVelocity;
    bool m_RndRotation;
    bool m_UseWorldSpace;
    bool m_OneShot;

    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    ParticleArray m_Particles;
    ParticleEmitterInfo m_Info;
    float m_EmissionAccumulator;
    bool m_FirstEmission;
    ListNode<ParticleEmitter> m_ActiveNode;
};

// Values from files: NaN becomes 0, the rest is kept within [low, high].
float ClampFinite(float value, float low, float high);

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    transfer.Transfer(m_Emit, "m_Emit", 2048);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", 2048);
    transfer.Transfer(m_MaxSize, "maxSize", 2048);
    transfer.Transfer(m_MinEnergy, "minEnergy", 2048);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", 2048);
    transfer.Transfer(m_MinEmission, "minEmission", 2048);
    transfer.Transfer(m_MaxEmission, "maxEmission", 2048);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", 2048);
    transfer.Transfer(m_LocalVelocity, "localVelocity", 2048);
    transfer.Transfer(m_RndVelocity, "rndVelocity", 2048);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", 2048);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", 2048);
    transfer.Transfer(m_RndRotation, "rndRotation", 2048);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
    if constexpr (TransferFunction::IsReading())
    {
        // Counts and lifetimes from files turn into integers: no negative or NaN values.
        m_MinEmission = ClampFinite(m_MinEmission, 0.0f, 1e20f);
        m_MaxEmission = ClampFinite(m_MaxEmission, 0.0f, 1e20f);
        m_MinEnergy = ClampFinite(m_MinEnergy, 0.0f, 1e20f);
        m_MaxEnergy = ClampFinite(m_MaxEnergy, 0.0f, 1e20f);
    }
}

void RegisterClass_ParticleEmitter();
