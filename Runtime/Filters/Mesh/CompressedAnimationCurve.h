#pragma once

#include "Runtime/Math/QuaternionCurve.h"
#include "Runtime/Filters/Mesh/PackedBitVector.h"

// A rotation curve stored compressed: key times in hundredths of a second (as differences),
// each key value in 32 bits and the slopes in 6 bits over the curve's own slope range.
class CompressedAnimationCurve
{
public:
    EngineString m_Path;
    PackedIntVector m_Times;
    PackedQuaternionVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    void CompressQuaternionCurve(const QuaternionCurve& curve);
    // Refuses, with an error and an empty curve, data that does not hold its keys, times and
    // values of different counts, and fewer than 4 (or more than 8) slope values per key.
    bool DecompressQuaternionCurve(QuaternionCurve& curve) const;

    // Keys at negative times are stored from the earliest one: they come back shifted to 0.
    static void PackTimes(PackedBitVector& times, const AnimationCurveQuat& curve);
    // Sets the key count and the key times; false when the data does not hold the times.
    static bool UnpackTimes(const PackedBitVector& times, AnimationCurveQuat::KeyframeContainer& keys);

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};
