/*
 * Stores a rotation curve as packed times, values and slopes, and builds it again from them.
 * Nothing in the record says whether out-slopes were stored: the slope count tells, 4 a key
 * without them and 8 with them. Reading compares the counts before it sizes its buffers by them,
 * and the destination gets either every key or none, with its path and wrap modes set in both
 * cases.
 */
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"

#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kSlopeBits = 6;
    const int kSlopesPerKey = 4;

    // Compares exactly: one differing component of one key makes the whole curve store its
    // out-slopes.
    bool SameSlopes(const Quaternionf& a, const Quaternionf& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
}

void CompressedAnimationCurve::PackTimes(PackedBitVector& times, const AnimationCurveQuat& curve)
{
    // Starts at 0, so only negative times move the base: a first key at 2 s keeps its offset.
    float base = 0.0f;
    for (const auto& key : curve.GetKeys())
        base = key.time < base ? key.time : base;
    dynamic_array<uint32_t> steps(kMemTempAlloc);
    steps.resize_uninitialized(size_t(curve.GetKeyCount()));
    uint32_t previous = 0;
    for (int k = 0; k < curve.GetKeyCount(); ++k)
    {
        const double hundredths = double(curve.GetKey(k).time - base) * 100.0;
        // Times are truncated to hundredths; what does not fit 32 bits is clamped.
        const uint32_t current = hundredths > 0.0 ? (hundredths < 4294967295.0 ? uint32_t(hundredths) : 0xFFFFFFFFu) : 0u;
        // previous is the truncated value, not the key's own time, so truncation doesn't add up
        // along the curve. A key earlier than the one before it wraps: 50 after 100 stores
        // 4294967246.
        steps[size_t(k)] = current - previous;
        previous = current;
    }
    times.PackInts(steps.data(), steps.size());
}

bool CompressedAnimationCurve::UnpackTimes(const PackedBitVector& times, AnimationCurveQuat::KeyframeContainer& keys)
{
    dynamic_array<uint32_t> steps(kMemTempAlloc);
    steps.resize_uninitialized(times.m_NumItems);
    // keys is not touched until the times have been read.
    if (steps.size() != times.m_NumItems || !times.UnpackInts(steps.data()))
        return false;
    keys.resize_initialized(times.m_NumItems);
    // 32-bit like the differences, so that a difference that wrapped comes back.
    uint32_t sum = 0;
    for (size_t k = 0; k < steps.size(); ++k)
    {
        sum += steps[k];
        keys[k].time = float(double(sum) * 0.01);
    }
    return true;
}

void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& source)
{
    const AnimationCurveQuat& curve = source.curve;
    const size_t count = size_t(curve.GetKeyCount());
    PackTimes(m_Times, curve);

    dynamic_array<Quaternionf> values(kMemTempAlloc);
    values.resize_uninitialized(count);
    bool sameSlopes = true;
    for (size_t k = 0; k < count; ++k)
    {
        values[k] = curve.GetKey(int(k)).value;
        sameSlopes = sameSlopes && SameSlopes(curve.GetKey(int(k)).inSlope, curve.GetKey(int(k)).outSlope);
    }
    m_Values.PackQuaternions(values.data(), values.size());

    // In-slopes of every key, then their out-slopes unless each equals its in-slope.
    dynamic_array<float> slopes(kMemTempAlloc);
    // With 4 keys this is 16 values, or 32 with out-slopes, where the w out-slope of key 2 sits at
    // (4 + 2) * 4 + 3 = 27.
    slopes.resize_uninitialized(count * kSlopesPerKey * (sameSlopes ? 1 : 2));
    for (size_t k = 0; k < count; ++k)
        for (int c = 0; c < kSlopesPerKey; ++c)
        {
            slopes[k * kSlopesPerKey + c] = curve.GetKey(int(k)).inSlope[c];
            if (!sameSlopes)
                slopes[(count + k) * kSlopesPerKey + c] = curve.GetKey(int(k)).outSlope[c];
        }
    m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), int(slopes.size()), kSlopeBits, false);

    m_PreInfinity = curve.GetInternalPreInfinity();
    m_PostInfinity = curve.GetInternalPostInfinity();
    m_Path = source.path;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& destination) const
{
    const uint64_t count = m_Times.m_NumItems;
    const uint64_t slopeCount = m_Slopes.m_NumItems;
    AnimationCurveQuat::KeyframeContainer keys(kMemAnimation);
    dynamic_array<Quaternionf> values(kMemTempAlloc);
    dynamic_array<float> slopes(kMemTempAlloc);
    // 3 keys need 12 to 24 slopes. UnpackTimes stands last, as it allocates by the count that the
    // tests before it have matched to the stored values.
    bool usable = m_Values.m_NumItems == count && slopeCount >= count * kSlopesPerKey && slopeCount <= 2 * count * kSlopesPerKey &&
        m_Values.HoldsAllQuaternions() && m_Slopes.HoldsAllItems() && UnpackTimes(m_Times, keys);
    if (usable)
    {
        values.resize_uninitialized(size_t(count));
        slopes.resize_uninitialized(size_t(slopeCount));
        // A curve without keys has no slopes to unpack and is still usable.
        usable = values.size() == count && slopes.size() == slopeCount && m_Values.UnpackQuaternions(values.data()) &&
            (slopeCount == 0 || m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0, int(slopeCount)));
    }
    destination.path = m_Path;
    destination.curve.SetInternalPreInfinity(m_PreInfinity);
    destination.curve.SetInternalPostInfinity(m_PostInfinity);
    if (!usable)
    {
        LogMessage(FormatString("The compressed rotation curve '%s' does not hold its %llu keys; it is left empty", m_Path.c_str(),
                       (unsigned long long)count).c_str(),
            0, "", 0, kLogModeError, 0, 0);
        destination.curve.AssignKeys(AnimationCurveQuat::KeyframeContainer(kMemAnimation));
        return false;
    }
    // Only a full second set counts as out-slopes; with any other accepted count the out-slopes
    // repeat the in-slopes.
    const bool separateOutSlopes = slopeCount == 2 * count * kSlopesPerKey;
    for (size_t k = 0; k < keys.size(); ++k)
    {
        keys[k].value = values[k];
        for (int c = 0; c < kSlopesPerKey; ++c)
        {
            keys[k].inSlope[c] = slopes[k * kSlopesPerKey + c];
            keys[k].outSlope[c] = separateOutSlopes ? slopes[(keys.size() + k) * kSlopesPerKey + c] : keys[k].inSlope[c];
        }
    }
    destination.curve.AssignKeys(keys);
    return true;
}
