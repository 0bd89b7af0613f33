/*
 * Holds the settings that shape particles over their life and defines how they are serialized.
 * UpdateAnimator is the per-frame entry point and calls CheckAutodestruct or UpdateParticles as
 * needed. The setters store values unchecked; damping is brought into range during Transfer.
 * Autodestruct is a bool to callers and in stored data, but has three states inside.
 */
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/LegacyParticles/LegacyParticle.h"

// Ages, colours, forces, moves, grows and spins the particles of the legacy emitter on its game
// object, and can destroy the game object once they are gone. The emitter's frame calls it.
class ParticleAnimator : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(ParticleAnimator, Kesto::Component, 12, false)
public:
    enum { kColorKeys = 5 };
    // Armed means enabled with no particles seen yet. UpdateAnimator moves it to the last state at
    // its first call with particles, after which an empty array is enough to destroy the object.
    enum AutodestructState { kAutodestructOff = 0, kAutodestructArmed = 1, kAutodestructSeenParticles = 2 };

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdateAnimator(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);
    bool CheckAutodestruct(const ParticleEmitterInfo& info) const;
    void UpdateParticles(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);

    void GetColorAnimation(ColorRGBA out[kColorKeys]) const;
    void SetColorAnimation(const ColorRGBA in[kColorKeys]);
    // The index is not checked and must be 0 to 4.
    ColorRGBA32 GetColorKey(int index) const { return m_ColorAnimation[index]; }

    bool GetDoesAnimateColor() const { return m_DoesAnimateColor; }
    void SetDoesAnimateColor(bool v) { m_DoesAnimateColor = v; }
    const Vector3f& GetWorldRotationAxis() const { return m_WorldRotationAxis; }
    void SetWorldRotationAxis(const Vector3f& v) { m_WorldRotationAxis = v; }
    const Vector3f& GetLocalRotationAxis() const { return m_LocalRotationAxis; }
    void SetLocalRotationAxis(const Vector3f& v) { m_LocalRotationAxis = v; }
    float GetSizeGrow() const { return m_SizeGrow; }
    void SetSizeGrow(float v) { m_SizeGrow = v; }
    const Vector3f& GetRndForce() const { return m_RndForce; }
    void SetRndForce(const Vector3f& v) { m_RndForce = v; }
    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& v) { m_Force = v; }
    // Stored unchanged; the next transfer clamps it to 0..1.
    float GetDamping() const { return m_Damping; }
    void SetDamping(float v) { m_Damping = v; }
    bool GetStopSimulation() const { return m_StopSimulation; }
    void SetStopSimulation(bool v) { m_StopSimulation = v; }
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    // Passing true always returns to armed, even if particles were already seen.
    void SetAutodestruct(bool v) { m_Autodestruct = v ? kAutodestructArmed : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }

    // The lerp of two colour keys with weight w of 0..255: c0 + floor((c1 - c0) w / 256) per channel.
    static ColorRGBA32 BlendColor(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t w);
    // A NaN fails both comparisons and becomes 1, which means no damping.
    static float ClampDamping(float damping) { return damping < 0.0f ? 0.0f : (damping <= 1.0f ? damping : 1.0f); }

private:
    bool m_DoesAnimateColor;
    // Runs from birth at entry 0 to death at entry 4, evenly spaced over the life.
    ColorRGBA32 m_ColorAnimation[kColorKeys];
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    // Fractional growth per second: 0 keeps the size and 1 doubles it every second.
    float m_SizeGrow;
    // Largest random acceleration per axis, applied in either direction.
    Vector3f m_RndForce;
    Vector3f m_Force;
    // Share of the velocity kept after one second: 1 keeps all of it, 0.5 half.
    float m_Damping;
    bool m_StopSimulation;
    int m_Autodestruct;
};

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    // These strings and the names below identify the stored fields, so changing one can cut
    // existing data off from its field.
    static const char* const kKeyNames[kColorKeys] = { "colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]", "colorAnimation[3]",
        "colorAnimation[4]" };
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    for (int i = 0; i < kColorKeys; ++i)
        transfer.Transfer(m_ColorAnimation[i], kKeyNames[i], 2048);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", 2048);
    transfer.Transfer(m_RndForce, "rndForce", 2048);
    transfer.Transfer(m_Force, "force", 2048);
    transfer.Transfer(m_Damping, "damping", 2048);
    // Runs in every transfer, not only when reading, so writing also alters an out-of-range value
    // in memory.
    m_Damping = ClampDamping(m_Damping);
    transfer.Transfer(m_StopSimulation, "stopSimulation", 1);
    // Only on or off is stored. Reading true turns off into armed but keeps an existing armed or
    // seen state, so a reload in mid-effect does not forget that particles were seen.
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    if constexpr (TransferFunction::IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff : (m_Autodestruct == kAutodestructOff ? kAutodestructArmed : m_Autodestruct);
}

void RegisterClass_ParticleAnimator();
