#pragma once

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
struct EmissionCommand;
class ParticleSystemParticles;

// Stream offsets of the per-particle random values (added to a particle's seed).
enum ParticleRandomStream : uint32_t
{
    kStartSpeedRandomStream = 0x96AA4DE3u,
    kRotationRandomStream = 0x6AED452Eu,
    kSizeRandomStream = 0x8D2C8431u,
    kRotationBySpeedRandomStream = 0xDEC4AEA1u,
    kSizeBySpeedRandomStream = 0xF3857F6Fu,
    kVelocityRandomStream = 0xE0FBD834u,
    kUVFrameRandomStream = 0x13740583u,
    kUVRowRandomStream = 0xAF502044u,
};

// Start values of new particles, gravity on every step and the particle cap. Always enabled.
class InitialModule : public ParticleSystemModule
{
public:
    InitialModule();

    // Fills particles [first, count) born at the cycle time under the emission matrix.
    void InitNewParticles(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state, ParticleSystemParticles& ps,
        const Matrix4x4f& emission, int first, float cycleTime);
    // Appends the particles of a recorded batch still alive at its age, with their start values.
    void EmitProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
        const EmissionCommand& command);
    // Gravity in the system's simulation space.
    Vector3f GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const;
    // Adds g * dt to the velocities of [first, end), then clears their animated velocity and
    // rotational speed for the modules that follow in the step.
    void ApplyGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
        int first, int end, float dt) const;
    void Reseed(const ParticleSystemReadOnlyState& roState);
    void CheckConsistency();

    MinMaxCurve& GetLifeTimeCurve() { return m_Lifetime; }
    MinMaxCurve& GetSpeedCurve() { return m_Speed; }
    MinMaxGradient& GetColor() { return m_Color; }
    MinMaxCurve& GetSizeCurve() { return m_Size; }
    MinMaxCurve& GetRotationCurve() { return m_Rotation; }
    const MinMaxCurve& GetLifeTimeCurve() const { return m_Lifetime; }
    const MinMaxCurve& GetSpeedCurve() const { return m_Speed; }
    const MinMaxCurve& GetSizeCurve() const { return m_Size; }
    float GetGravityModifier() const { return m_GravityModifier; }
    void SetGravityModifier(float value) { m_GravityModifier = value; }
    float GetInheritVelocity() const { return m_InheritVelocity; }
    void SetInheritVelocity(float value) { m_InheritVelocity = value; }
    int GetMaxNumParticles() const { return m_MaxNumParticles; }
    void SetMaxNumParticles(int value) { m_MaxNumParticles = value; }
    Rand& GetRandom() { return m_Random; }

    static const char* GetTypeString() { return "InitialModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Lifetime, "startLifetime");
        transfer.Transfer(m_Speed, "startSpeed");
        transfer.Transfer(m_Color, "startColor");
        transfer.Transfer(m_Size, "startSize");
        transfer.Transfer(m_Rotation, "startRotation");
        transfer.Transfer(m_GravityModifier, "gravityModifier");
        transfer.Transfer(m_InheritVelocity, "inheritVelocity");
        transfer.Transfer(m_MaxNumParticles, "maxNumParticles");
    }

private:
    MinMaxCurve m_Lifetime;
    MinMaxCurve m_Speed;
    MinMaxGradient m_Color;
    MinMaxCurve m_Size;
    MinMaxCurve m_Rotation;
    float m_GravityModifier;
    float m_InheritVelocity;
    int m_MaxNumParticles;
    Rand m_Random;
};
