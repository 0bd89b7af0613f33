/*
 * Checks the packed form of rotation curves against numbers worked out by hand: times as
 * differences in hundredths, values in 32 bits, slopes in 6 bits over one range. MakeCurve
 * supplies curves whose slope range is known, and the tests pack them, look at the packed vectors
 * and unpack them again, once by way of the serialised bytes. The last test spoils copies of one
 * good record and expects each to be refused with a single error, an empty curve and the path
 * kept.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"

namespace
{
    typedef KeyframeTpl<Quaternionf> QuaternionKey;

    // Values are unit quaternions turning about y. Slopes lie between -0.5 (y) and 0.25 (z) as
    // long as x, 0.05 a key, stays at or below 0.25, so curves of up to 6 keys have the range of
    // 0.75 the tests count on. In- and out-slopes are equal, which makes compression store them
    // once.
    QuaternionCurve MakeCurve(const std::vector<float>& times)
    {
        QuaternionCurve record;
        record.path = "Arm/Hand";
        std::vector<QuaternionKey> keys;
        for (size_t k = 0; k < times.size(); ++k)
        {
            const float angle = 0.4f * float(k);
            QuaternionKey key(times[k], Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
            key.inSlope = Quaternionf(0.05f * float(k), -0.5f, 0.25f, 0);
            key.outSlope = key.inSlope;
            keys.push_back(key);
        }
        record.curve.SetKeys(keys.data(), keys.size());
        record.curve.SetPreInfinity(kScriptingWrapLoop);
        record.curve.SetPostInfinity(kScriptingWrapPingPong);
        return record;
    }

    std::vector<uint32_t> Ints(const PackedBitVector& v)
    {
        std::vector<uint32_t> out(v.m_NumItems);
        EXPECT_TRUE(v.UnpackInts(out.data()));
        return out;
    }
}

TEST(CompressedAnimationCurve, TimesAreHundredthsStoredAsDifferences)
{
    // 1.999 s is 199.9 hundredths and is cut to 199, which comes back as 1.99.
    QuaternionCurve record = MakeCurve({ 0.0f, 0.333f, 1.0f, 1.999f });
    CompressedAnimationCurve packed;
    CompressedAnimationCurve::PackTimes(packed.m_Times, record.curve);
    // c = 0, 33, 100, 199: stored 0, 33, 67, 99.
    EXPECT_EQ(std::vector<uint32_t>({ 0, 33, 67, 99 }), Ints(packed.m_Times));
    AnimationCurveQuat::KeyframeContainer keys;
    ASSERT_TRUE(CompressedAnimationCurve::UnpackTimes(packed.m_Times, keys));
    ASSERT_EQ(4u, keys.size());
    EXPECT_EQ(0.0f, keys[0].time);
    EXPECT_EQ(0.33f, keys[1].time);
    EXPECT_EQ(1.0f, keys[2].time);
    EXPECT_EQ(1.99f, keys[3].time) << "hundredths are truncated";

    // Keys before 0 are stored from the earliest one and come back shifted to 0.
    record = MakeCurve({ -0.5f, 1.0f });
    // PackTimes replaces what the vector held: 4 items become 2. The base is -0.5, so 1.0 is
    // stored as 150.
    CompressedAnimationCurve::PackTimes(packed.m_Times, record.curve);
    EXPECT_EQ(std::vector<uint32_t>({ 0, 150 }), Ints(packed.m_Times));
    ASSERT_TRUE(CompressedAnimationCurve::UnpackTimes(packed.m_Times, keys));
    EXPECT_EQ(0.0f, keys[0].time);
    EXPECT_EQ(1.5f, keys[1].time);
}

// The differences are 32-bit: a later key stored before an earlier one is a difference that wrapped,
// and the sum wraps back to its time.
TEST(CompressedAnimationCurve, TimeDifferencesThatWrappedComeBack)
{
    PackedBitVector times;
    // The middle step is 2^32 - 50, which acts as -50: the sums are 100, 50 and 75 hundredths.
    const uint32_t steps[3] = { 100, 0xFFFFFFFFu - 49u, 25 };
    times.PackInts(steps, 3);
    AnimationCurveQuat::KeyframeContainer keys;
    ASSERT_TRUE(CompressedAnimationCurve::UnpackTimes(times, keys));
    ASSERT_EQ(3u, keys.size());
    EXPECT_FLOAT_EQ(1.0f, keys[0].time);
    EXPECT_FLOAT_EQ(0.5f, keys[1].time);
    EXPECT_FLOAT_EQ(0.75f, keys[2].time);
}

TEST(CompressedAnimationCurve, CurvesRoundTripWithTheirSlopesAndWrapModes)
{
    // These times are whole hundredths, so they can be compared exactly below.
    const QuaternionCurve record = MakeCurve({ 0.0f, 0.25f, 0.5f, 1.0f });
    CompressedAnimationCurve packed;
    packed.CompressQuaternionCurve(record);
    EXPECT_EQ("Arm/Hand", packed.m_Path);
    EXPECT_EQ(4u, packed.m_Values.m_NumItems);
    // 4 values of 32 bits are 16 bytes.
    EXPECT_EQ(16u, packed.m_Values.m_Data.size());
    // Equal in- and out-slopes: 4 values a key, 6 bits each over the curve's own slope range.
    EXPECT_EQ(16u, packed.m_Slopes.m_NumItems);
    EXPECT_EQ(6, packed.m_Slopes.m_BitSize);
    EXPECT_EQ(-0.5f, packed.m_Slopes.m_Start);
    // From -0.5 to the largest slope, 0.25.
    EXPECT_EQ(0.75f, packed.m_Slopes.m_Range);
    EXPECT_EQ(record.curve.GetInternalPreInfinity(), packed.m_PreInfinity);
    EXPECT_EQ(record.curve.GetInternalPostInfinity(), packed.m_PostInfinity);

    // Through the stored form and back.
    const dynamic_array<uint8_t> bytes = WriteToBytes(packed);
    CompressedAnimationCurve read;
    // Starts as true so that the reading itself has to clear it.
    bool outOfBounds = true;
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes, &outOfBounds));
    EXPECT_FALSE(outOfBounds);
    QuaternionCurve back;
    ASSERT_TRUE(read.DecompressQuaternionCurve(back));
    EXPECT_EQ("Arm/Hand", back.path);
    EXPECT_EQ(kScriptingWrapLoop, back.curve.GetPreInfinity());
    EXPECT_EQ(kScriptingWrapPingPong, back.curve.GetPostInfinity());
    ASSERT_EQ(4, back.curve.GetKeyCount());
    for (int k = 0; k < 4; ++k)
    {
        const QuaternionKey& a = record.curve.GetKey(k);
        const QuaternionKey& b = back.curve.GetKey(k);
        EXPECT_EQ(a.time, b.time);
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(a.value[c], b.value[c], 0.004f) << k << " " << c;
            // 6 bits make 63 steps over the range, so one step is 0.75 / 63, about 0.012.
            EXPECT_NEAR(a.inSlope[c], b.inSlope[c], 0.75f / 63 + 1e-6f) << k << " " << c;
            EXPECT_EQ(b.inSlope[c], b.outSlope[c]);
        }
    }

    // One differing out-slope stores all the out-slopes after the in-slopes.
    QuaternionCurve differs = record;
    // The new largest slope widens the range to 1, from -0.5 to 0.5. The 0.5 sits on the top step
    // and comes back almost exactly, while 0 falls half way between two steps, off by about 0.008,
    // still within the tolerance of one old step.
    differs.curve.GetKeyForEditing(2).outSlope.w = 0.5f;
    packed.CompressQuaternionCurve(differs);
    EXPECT_EQ(32u, packed.m_Slopes.m_NumItems);
    ASSERT_TRUE(packed.DecompressQuaternionCurve(back));
    EXPECT_NEAR(0.5f, back.curve.GetKey(2).outSlope.w, 1e-6f);
    EXPECT_NEAR(0.0f, back.curve.GetKey(2).inSlope.w, 0.75f / 63 + 1e-6f);
    EXPECT_NEAR(0.0f, back.curve.GetKey(1).outSlope.w, 0.75f / 63 + 1e-6f);

    // Slopes all alike have a range of 0 and read back exactly.
    QuaternionCurve flat = MakeCurve({ 0.0f, 1.0f });
    for (int k = 0; k < 2; ++k)
        flat.curve.GetKeyForEditing(k).inSlope = flat.curve.GetKeyForEditing(k).outSlope = Quaternionf(0.3f, 0.3f, 0.3f, 0.3f);
    packed.CompressQuaternionCurve(flat);
    ASSERT_TRUE(packed.DecompressQuaternionCurve(back));
    EXPECT_EQ(0.3f, back.curve.GetKey(1).outSlope.z);

    // A curve without keys: three empty vectors, an empty curve with its wrap modes.
    QuaternionCurve none;
    none.curve.SetPostInfinity(kScriptingWrapLoop);
    packed.CompressQuaternionCurve(none);
    EXPECT_EQ(0u, packed.m_Times.m_NumItems + packed.m_Values.m_NumItems + packed.m_Slopes.m_NumItems);
    // Starts with a key, so that the check for 0 keys shows the old one was removed.
    QuaternionCurve empty = MakeCurve({ 0.0f });
    ASSERT_TRUE(packed.DecompressQuaternionCurve(empty));
    EXPECT_EQ(0, empty.curve.GetKeyCount());
    EXPECT_EQ(kScriptingWrapLoop, empty.curve.GetPostInfinity());
}

// Damaged records are refused with an error and leave the curve empty.
TEST(CompressedAnimationCurve, RecordsThatDoNotHoldTheirKeysAreRefused)
{
    CompressedAnimationCurve good;
    // 3 keys with equal slopes: 12 slope values in 9 bytes, and 12 bytes of key values. The cases
    // step just outside that, with 11 slopes, 25 slopes where 24 are the most, or 8 bytes that
    // hold only 2 of the 3 values.
    good.CompressQuaternionCurve(MakeCurve({ 0.0f, 0.5f, 1.0f }));
    const struct
    {
        const char* what;
        std::function<void(CompressedAnimationCurve&)> spoil;
    } cases[] = {
        { "fewer than 4 slopes a key", [](CompressedAnimationCurve& c) { c.m_Slopes.m_NumItems = 11; } },
        { "more than 8 slopes a key", [](CompressedAnimationCurve& c) {
             std::vector<float> many(25, 1.0f);
             c.m_Slopes.PackFloats(many.data(), 1, 4, 25, 6, false);
         } },
        { "times and values of different counts", [](CompressedAnimationCurve& c) {
             const uint32_t four[4] = { 0, 1, 2, 3 };
             c.m_Times.PackInts(four, 4);
         } },
        { "values shorter than their keys", [](CompressedAnimationCurve& c) { c.m_Values.m_Data.resize_uninitialized(8); } },
        { "slopes shorter than their items", [](CompressedAnimationCurve& c) { c.m_Slopes.m_Data.resize_uninitialized(2); } },
        { "times wider than 32 bits", [](CompressedAnimationCurve& c) { c.m_Times.m_BitSize = 33; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CompressedAnimationCurve damaged = good;
        c.spoil(damaged);
        // Already holds two keys, so a refusal has to empty it and not merely leave it alone.
        QuaternionCurve curve = MakeCurve({ 0.0f, 1.0f });
        LogCapture log;
        EXPECT_FALSE(damaged.DecompressQuaternionCurve(curve));
        ASSERT_EQ(1u, log.entries().size());
        // find returns 0 when the message starts with this text; the key count after it is the
        // times' own, 4 in one case and 3 in the others.
        EXPECT_EQ(0u, log.entries()[0].find("The compressed rotation curve 'Arm/Hand' does not hold its "));
        EXPECT_EQ(0, curve.curve.GetKeyCount());
        EXPECT_EQ("Arm/Hand", curve.path);
    }
}
