#pragma once

#include <algorithm>
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector2.h"

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// The modules that hold one curve or gradient over the particle's age or speed: their settings,
// defaults, stored layout and work. Each is disabled until switched on.

// The value of a module curve at input t for a particle's random value r: the constant, the fast
// forms when valid (both in modes 2 and 3, the max form alone in mode 1), else the keys scaled
// (blended with the min curve in mode 2 only).
float EvaluateModuleCurve(MinMaxCurve& curve, float t, float r);

// Angular speed over the particle's age.
class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}
    // Adds the curve at each particle's age to its rotational speed (when the particles have one).
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end);
    // Adds the integral of the curve over each particle's life so far to its rotation.
    void UpdateProcedural(const ParticleSystemState& state, ParticleSystemParticles& ps);
    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }
    static const char* GetTypeString() { return "RotationModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
    }

private:
    MinMaxCurve m_Curve;
};

// Drawn size factor over the particle's age.
class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}
    // Scales the drawn sizes of [first, end) by the curve at each particle's age (never below 0).
    void Update(const ParticleSystemParticles& ps, float* sizes, int first, int end);
    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }
    static const char* GetTypeString() { return "SizeModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
    }

private:
    MinMaxCurve m_Curve;
};

// A curve over the particle's speed mapped through a speed range that the two ends keep at
// least 0.001 apart (each module repairs a reversed range its own way).
class SpeedRangeModule : public ParticleSystemModule
{
public:
    SpeedRangeModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}
    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }
    Vector2f& GetRange() { return m_Range; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Curve, "curve");
        transfer.Transfer(m_Range, "range", 0x200000);
    }

protected:
    // The curve's input for a particle: its speed mapped through the range, clamped to [0, 1].
    float SpeedInput(const ParticleSystemParticles& ps, int i, float scale, float offset) const;

    MinMaxCurve m_Curve;
    Vector2f m_Range;
};

class SizeBySpeedModule : public SpeedRangeModule
{
public:
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void Update(const ParticleSystemParticles& ps, float* sizes, int first, int end);
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }
};

class RotationBySpeedModule : public SpeedRangeModule
{
public:
    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    void Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps, int first, int end);
    void CheckConsistency() { m_Range.y = std::max(m_Range.y, m_Range.x + 0.001f); }
};

// Tint over the particle's age.
class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}
    // Tints the drawn colours of [first, end) by the gradient at each particle's age.
    void UpdateRenderColors(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end);
    MinMaxGradient& GetGradient() { return m_Gradient; }
    static const char* GetTypeString() { return "ColorModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Gradient, "gradient");
    }

private:
    MinMaxGradient m_Gradient;
};

// Tint over the particle's speed.
class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f) {}
    // Tints the drawn colours of [first, end) by the gradient at each particle's mapped speed.
    void UpdateRenderColors(const ParticleSystemParticles& ps, ColorRGBA32* colors, int first, int end);
    MinMaxGradient& GetGradient() { return m_Gradient; }
    Vector2f& GetRange() { return m_Range; }
    void CheckConsistency() { m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f); }
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Gradient, "gradient");
        transfer.Transfer(m_Range, "range");
    }

private:
    MinMaxGradient m_Gradient;
    Vector2f m_Range;
};
