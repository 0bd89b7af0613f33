/*
 * Holds the settings of the sheet animation and hands out a frame position per particle. The
 * setters and Transfer store values as they come, so CheckConsistency has to run before Update can
 * rely on them.
 */
#pragma once

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleSystemParticles;

// Texture sheet animation: the frames of a tilesX by tilesY sheet over the particle's age.
class UVModule : public ParticleSystemModule
{
public:
    // The values are stored as plain ints in m_AnimationType, and CheckConsistency clamps to the
    // first and last, so a new type has to keep that range in step.
    enum AnimationType { kAllTiles = 0, kOneRow = 1 };

    UVModule()
        : ParticleSystemModule(false), m_TilesX(1), m_TilesY(1), m_AnimationType(kAllTiles), m_RowIndex(0), m_Cycles(1.0f),
          m_RandomRow(true)
    {
    }

    // The sheet frame in [0, 1) of each particle of [first, end) at its age.
    void Update(const ParticleSystemParticles& ps, float* frames, int first, int end);
    void SetAnimationType(int type) { m_AnimationType = type; }
    void SetRandomRow(bool random) { m_RandomRow = random; }

    void GetNumTiles(int& x, int& y) const
    {
        x = m_TilesX;
        y = m_TilesY;
    }
    // Takes any count, while Update divides by the product of both, so neither may be zero by
    // then.
    void SetNumTiles(int x, int y)
    {
        m_TilesX = x;
        m_TilesY = y;
    }
    MinMaxCurve& GetFrameOverTime() { return m_FrameOverTime; }
    float GetCycles() const { return m_Cycles; }
    void SetCycles(float cycles) { m_Cycles = cycles; }
    int GetRowIndex() const { return m_RowIndex; }
    void SetRowIndex(int row) { m_RowIndex = row; }
    void CheckConsistency();

    static const char* GetTypeString() { return "UVModule"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(m_FrameOverTime, "frameOverTime");
        transfer.Transfer(m_TilesX, "tilesX");
        transfer.Transfer(m_TilesY, "tilesY");
        transfer.Transfer(m_AnimationType, "animationType");
        transfer.Transfer(m_RowIndex, "rowIndex");
        transfer.Transfer(m_Cycles, "cycles");
        transfer.Transfer(m_RandomRow, "randomRow");
        transfer.Align();
    }

private:
    MinMaxCurve m_FrameOverTime;
    int m_TilesX;
    int m_TilesY;
    int m_AnimationType;
    // Counts from 0 and is used only with kOneRow while m_RandomRow is off.
    int m_RowIndex;
    // How often the curve is played over the lifetime; CheckConsistency cuts it to a whole number,
    // so 2.7 becomes 2.
    float m_Cycles;
    bool m_RandomRow;
};
