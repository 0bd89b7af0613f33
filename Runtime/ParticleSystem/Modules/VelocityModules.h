#pragma once

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

class Matrix4x4f;

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// The modules that change the particles' motion over their age: their settings, defaults and
// stored layout. Each is disabled until switched on.

// Velocity added over the particle's age, in local or world space.
class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false), m_InWorldSpace(false) {}
    // Adds the curves at each particle's age to its animated velocity, in simulation space.
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end);
    // Moves every particle by the curves' integral over its life so far and adds their value.
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps);
    // The displacements the curves give within the longest lifetime, in the system's space.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float maxLifetime) const;
    void SetInWorldSpace(bool world) { m_InWorldSpace = world; }
    MinMaxCurve& GetX() { return m_X; }
    MinMaxCurve& GetY() { return m_Y; }
    MinMaxCurve& GetZ() { return m_Z; }
    const MinMaxCurve& GetX() const { return m_X; }
    const MinMaxCurve& GetY() const { return m_Y; }
    const MinMaxCurve& GetZ() const { return m_Z; }
    bool GetInWorldSpace() const { return m_InWorldSpace; }
    static const char* GetTypeString() { return "VelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
    }

private:
    MinMaxCurve m_X, m_Y, m_Z;
    bool m_InWorldSpace;
};

// Acceleration over the particle's age; its own generator serves "randomizePerFrame".
class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), m_InWorldSpace(false), m_RandomizePerFrame(false), m_Random(0) {}
    // Adds dt times the force at each particle's age to its velocity, in simulation space.
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end,
        float dt);
    // Adds the force's closed-form change of velocity and position since each particle's birth.
    void UpdateProcedural(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps);
    // The box the force can move a particle within the longest lifetime.
    void GetBounds(Vector3f& minimum, Vector3f& maximum, const Matrix4x4f& localToWorld, float maxLifetime) const;
    void SetInWorldSpace(bool world) { m_InWorldSpace = world; }
    void SetRandomizePerFrame(bool on) { m_RandomizePerFrame = on; }
    MinMaxCurve& GetX() { return m_X; }
    MinMaxCurve& GetY() { return m_Y; }
    MinMaxCurve& GetZ() { return m_Z; }
    const MinMaxCurve& GetX() const { return m_X; }
    const MinMaxCurve& GetY() const { return m_Y; }
    const MinMaxCurve& GetZ() const { return m_Z; }
    bool GetInWorldSpace() const { return m_InWorldSpace; }
    bool GetRandomizePerFrame() const { return m_RandomizePerFrame; }
    Rand& GetRandom() { return m_Random; }
    static const char* GetTypeString() { return "ForceModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Transfer(m_RandomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

private:
    MinMaxCurve m_X, m_Y, m_Z;
    bool m_InWorldSpace;
    bool m_RandomizePerFrame;
    Rand m_Random;
};

// The scene's wind zones pushing the particles, scaled by the multiplier.
class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), m_Multiplier(1.0f) {}
    // Snapshots every listed wind zone with its pulse at the time since the level loaded (main
    // thread, before the job).
    void PrepareWindZones(const ParticleSystemReadOnlyState& roState, ParticleSystemState& state);
    // The same at a given time.
    static void PrepareWindZones(ParticleSystemState& state, float time);
    // Adds every snapshot zone's wind over dt to the velocities of [first, end).
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end,
        float dt);
    static void FreeWindZones(ParticleSystemState& state);
    float GetMultiplier() const { return m_Multiplier; }
    void SetMultiplier(float multiplier) { m_Multiplier = multiplier; }
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Multiplier, "multiplier");
    }

private:
    float m_Multiplier;
};

// Speed limits over the particle's age, on the whole velocity or per axis.
class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), m_InWorldSpace(false), m_SeparateAxis(false), m_Dampen(1.0f) {}
    // Slows particles faster than their limit at their age towards it by the dampen fraction.
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end);
    MinMaxCurve& GetX() { return m_X; }
    MinMaxCurve& GetY() { return m_Y; }
    MinMaxCurve& GetZ() { return m_Z; }
    void SetSeparateAxis(bool separate) { m_SeparateAxis = separate; }
    void SetInWorldSpace(bool world) { m_InWorldSpace = world; }
    MinMaxCurve& GetMagnitude() { return m_Magnitude; }
    float GetDampen() const { return m_Dampen; }
    void SetDampen(float dampen) { m_Dampen = dampen; }
    void CheckConsistency();
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
        transfer.Transfer(m_Magnitude, "magnitude");
        transfer.Transfer(m_SeparateAxis, "separateAxis");
        transfer.Transfer(m_InWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(m_Dampen, "dampen");
    }

private:
    MinMaxCurve m_X, m_Y, m_Z, m_Magnitude;
    bool m_InWorldSpace;
    bool m_SeparateAxis;
    float m_Dampen;
};
