/*
 * Turns a particle's age into a position within the texture sheet, over the whole sheet or inside
 * one row. CheckConsistency brings the settings into the ranges that Update counts on.
 */
#include "Runtime/ParticleSystem/Modules/UVModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

void UVModule::CheckConsistency()
{
    m_AnimationType = std::min(std::max(m_AnimationType, int(kAllTiles)), int(kOneRow));
    m_TilesX = std::max(m_TilesX, 1);
    m_TilesY = std::max(m_TilesY, 1);
    // Whole cycles, at least one (NaN too); the truncation is kept within float range.
    m_Cycles = !(m_Cycles >= 1.0f) ? 1.0f : std::trunc(m_Cycles);
    // Must follow the clamp of m_TilesY, which sets the upper limit.
    m_RowIndex = std::min(std::max(m_RowIndex, 0), m_TilesY - 1);
    const float scalar = m_FrameOverTime.GetScalar();
    m_FrameOverTime.SetScalar(!(scalar >= 0.0f) ? 0.0f : std::min(scalar, 1.0f));
}

void UVModule::Update(const ParticleSystemParticles& ps, float* frames, int first, int end)
{
    const float c = m_Cycles;
    // The tile product in float: counts from files may overflow an int.
    const float h = float(m_TilesX) * (1.0f / (float(m_TilesX) * float(m_TilesY)));
    const float rowStart = std::floor(float(m_RowIndex) * h * float(m_TilesY)) * h;
    const float rowEnd = rowStart + h;
    for (int i = first; i < end; ++i)
    {
        const float x = c * m_FrameOverTime.Evaluate(ps.GetNormalizedAge(i), ps.GetParticleRandom(i, kUVFrameRandomStream));
        // Keeping only the fraction restarts the animation each cycle: 2.25 becomes 0.25, and a
        // whole number becomes 0.
        const float f = x - std::floor(x);
        if (m_AnimationType == kAllTiles)
            frames[i] = f;
        else if (m_AnimationType == kOneRow)
        {
            if (m_RandomRow)
            {
                // The row comes from the particle's own random value on a separate stream,
                // independent of the one used for the curve.
                const float row = std::floor(ps.GetParticleRandom(i, kUVRowRandomStream) * float(m_TilesY));
                const float start = row * h;
                frames[i] = (1.0f - f) * start + f * (start + h);
            }
            else
                frames[i] = rowEnd * f + rowStart * (1.0f - f);
        }
    }
}
