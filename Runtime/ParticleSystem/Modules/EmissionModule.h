#pragma once

#include <cstdint>
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Math/Vector3.h"

struct ParticleSystemEmissionState;

// How many particles a system emits over a stretch of its cycle: a rate per second or per unit
// the emitter travels, plus up to four bursts at fixed cycle times.
class EmissionModule : public ParticleSystemModule
{
public:
    enum { kMaxBursts = 4 };
    enum EmissionType { kEmissionTypeTime = 0, kEmissionTypeDistance = 1 };

    EmissionModule();

    // Counts for the stretch [fromT, toT] of a cycle of the given length over dt. Counts from
    // files stay within int: a huge or NaN amount is clamped before conversion.
    void CalculateEmission(ParticleSystemEmissionState& state, int& count, int& rateCount, const Vector3f& emitterVelocity,
        float fromT, float toT, float dt, float length);
    // Counts of the bursts in use whose time lies in [fromT, toT).
    int GetBurstCount(float fromT, float toT) const;
    void CheckConsistency();

    int GetEmissionType() const { return m_Type; }
    void SetEmissionType(int type) { m_Type = type; }
    MinMaxCurve& GetRate() { return m_Rate; }
    const MinMaxCurve& GetRate() const { return m_Rate; }
    int GetBurstsInUse() const { return m_BurstCount; }
    void SetBurst(int index, float time, int count)
    {
        m_BurstTime[index] = time;
        m_BurstParticleCount[index] = uint16_t(count);
    }
    void SetBurstsInUse(int count) { m_BurstCount = uint8_t(count); }
    float GetBurstTime(int index) const { return m_BurstTime[index]; }
    int GetBurstParticleCount(int index) const { return m_BurstParticleCount[index]; }

    static const char* GetTypeString() { return "EmissionModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kCounts[kMaxBursts] = { "cnt0", "cnt1", "cnt2", "cnt3" };
        static const char* const kTimes[kMaxBursts] = { "time0", "time1", "time2", "time3" };
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Rate, "rate");
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstParticleCount[i], kCounts[i]);
        for (int i = 0; i < kMaxBursts; ++i)
            transfer.Transfer(m_BurstTime[i], kTimes[i]);
        transfer.Transfer(m_BurstCount, "m_BurstCount");
        transfer.Align();
    }

private:
    int m_Type;
    MinMaxCurve m_Rate;
    float m_BurstTime[kMaxBursts];
    uint16_t m_BurstParticleCount[kMaxBursts];
    uint8_t m_BurstCount;
};
