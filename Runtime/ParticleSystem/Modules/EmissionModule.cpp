/*
 * Turns the emission rate and the bursts into whole particle counts for one stretch of the cycle.
 * The part of a particle left over stays in the emission state and is added next time, so low
 * rates still emit at the right average.
 */
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
    // No more than this many particles come out of one calculation.
    const float kMaxEmissionAmount = 1.0e8f;

    // NaN fails the comparison and becomes 0 too.
    float NotNegative(float v) { return v > 0.0f ? v : 0.0f; }

    // The fraction's whole part as a count, 0 for NaN, the rest kept in the fraction.
    int TakeWholeParticles(ParticleSystemEmissionState& state, float amount)
    {
        // The gap between particles as a share of the stretch: an amount of 4 gives 0.25. Tiny
        // amounts get 1 instead of a huge quotient.
        state.spacing = amount >= 0.0001f ? 1.0f / amount : 1.0f;
        float fraction = state.fraction + amount;
        if (!(fraction >= 0.0f))
            fraction = 0.0f;
        // Converting a float beyond int range is undefined, so the clamp must come first.
        fraction = std::min(fraction, kMaxEmissionAmount);
        const int n = int(fraction);
        // A fraction of 0.75 plus an amount of 1.5 gives 2 particles and keeps 0.25.
        state.fraction = fraction - float(n);
        return n;
    }
}

EmissionModule::EmissionModule() : ParticleSystemModule(true), m_Type(kEmissionTypeTime), m_BurstCount(0)
{
    for (int i = 0; i < kMaxBursts; ++i)
    {
        m_BurstTime[i] = 0.0f;
        m_BurstParticleCount[i] = 30;
    }
}

void EmissionModule::CalculateEmission(ParticleSystemEmissionState& state, int& count, int& rateCount, const Vector3f& emitterVelocity,
    float fromT, float toT, float dt, float length)
{
    if (m_Type == kEmissionTypeDistance)
    {
        const float speed = Magnitude(emitterVelocity);
        // Rate times distance travelled; bursts play no part in this mode.
        const float amount = NotNegative(m_Rate.Evaluate(toT / length, 1.0f)) * dt * speed;
        rateCount = count = TakeWholeParticles(state, NotNegative(amount));
        return;
    }
    const float a = NotNegative(fromT);
    const float b = NotNegative(toT);
    float amount = 0.0f;
    float end = b;
    // The cycle wrapped. With length 5, going from 4.5 to 0.25 counts 0.25 seconds at the start
    // and 0.5 at the end, each at its own rate.
    if (b < a)
    {
        amount = NotNegative(m_Rate.Evaluate(b / length, 1.0f)) * b;
        end = length;
    }
    amount += NotNegative(m_Rate.Evaluate(end / length, 1.0f)) * (end - a);
    rateCount = TakeWholeParticles(state, NotNegative(amount));
    int64_t total = rateCount;
    // Burst windows leave out their end, so the small extra lets a burst placed exactly at the
    // cycle's length fire.
    if (b < a)
        total += int64_t(GetBurstCount(0.0f, b)) + GetBurstCount(a, length + 0.0001f);
    else
        total += GetBurstCount(a, b);
    count = int(std::min<int64_t>(total, INT32_MAX));
}

int EmissionModule::GetBurstCount(float fromT, float toT) const
{
    int total = 0;
    // The stored count can go up to 255, so it is capped to stay inside the arrays.
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
        if (m_BurstTime[i] >= fromT && m_BurstTime[i] < toT)
            total += m_BurstParticleCount[i];
    return total;
}

void EmissionModule::CheckConsistency()
{
    m_Rate.SetScalar(NotNegative(m_Rate.GetScalar()));
    const int bursts = std::min<int>(m_BurstCount, kMaxBursts);
    for (int i = 0; i < bursts; ++i)
        m_BurstTime[i] = NotNegative(m_BurstTime[i]);
}
