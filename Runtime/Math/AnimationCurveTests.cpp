/*
 * Checks animation curves from evaluation and caching through wrap modes and key editing to the
 * stored bytes and the free functions that cut, interpolate and combine curves. Many tests start
 * from ZeroToOne, whose flat keys at 0 and 1 make the expected value SmoothStep of the wrapped
 * time. Write and Read push a curve through the same Transfer method in both directions, and Dump
 * turns a type tree into text to compare. An infinite cache time stands for an empty cache.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheReader.h"
#include "Runtime/Serialize/TransferFunctions/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeTransfer.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

// Both slopes default to 0, so between the keys the curve is SmoothStep(t), for example 0.15625 at
// t = 0.25. The modes are scripting values, which the setters translate to internal ones.
AnimationCurve ZeroToOne(int preScriptingMode = kScriptingWrapClampForever, int postScriptingMode = kScriptingWrapClampForever)
{
    AnimationCurve curve;
    Keyframe keys[2] = { Key(0, 0), Key(1, 1) };
    curve.SetKeys(keys, 2);
    curve.SetPreInfinity(preScriptingMode);
    curve.SetPostInfinity(postScriptingMode);
    return curve;
}

// Smooth step between (0, 0) and (1, 1) with flat ends.
float SmoothStep(float u) { return -2.0f * u * u * u + 3.0f * u * u; }

// The curve is not const because one Transfer method serves reading and writing alike. ASSERT
// needs a void function, so a failed write is reported by EXPECT and the bytes are still returned.
dynamic_array<uint8_t> Write(AnimationCurve& curve)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    curve.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return bytes;
}

// Walks the tree parent first and indents by printing an empty string in a field depth * 2 wide.
std::string Dump(const TypeTree& node, int depth = 0)
{
    char line[256];
    snprintf(line, sizeof(line), "%*s%s %s %d 0x%x v%d\n", depth * 2, "", node.m_Name.c_str(), node.m_Type.c_str(), node.m_ByteSize, node.m_MetaFlag, node.m_Version);
    std::string text = line;
    for (const TypeTree& child : node.m_Children)
        text += Dump(child, depth + 1);
    return text;
}

bool Read(AnimationCurve& curve, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    curve.Transfer(transfer);
    return !transfer.GetCachedReader().IsOutOfBounds();
}
}

TEST(AnimationCurve, EvaluationCasesOfWrapModesAndKeyCounts)
{
    struct Case
    {
        const char* what;
        int pre, post;
        float t;
        float expected;
    };
    // Repeat takes the time modulo the curve length of 1, so -0.75 lands on 0.25. Ping-pong has a
    // period of 2 and runs backwards in its second half, so 1.25 lands on 0.75. Its rows clamp on
    // the other side, so mixing up the two sides would show as 0 or 1.
    const Case cases[] = {
        { "inside", kScriptingWrapClampForever, kScriptingWrapClampForever, 0.5f, 0.5f },
        { "clamp after", kScriptingWrapClampForever, kScriptingWrapClampForever, 7.0f, 1.0f },
        { "clamp before", kScriptingWrapClampForever, kScriptingWrapClampForever, -3.0f, 0.0f },
        { "repeat after", kScriptingWrapLoop, kScriptingWrapLoop, 1.25f, SmoothStep(0.25f) },
        { "repeat at the last key wraps to the first", kScriptingWrapLoop, kScriptingWrapLoop, 1.0f, 0.0f },
        { "repeat before", kScriptingWrapLoop, kScriptingWrapLoop, -0.75f, SmoothStep(0.25f) },
        { "ping-pong after", kScriptingWrapClampForever, kScriptingWrapPingPong, 1.25f, SmoothStep(0.75f) },
        { "ping-pong far after", kScriptingWrapClampForever, kScriptingWrapPingPong, 2.5f, SmoothStep(0.5f) },
        { "ping-pong before", kScriptingWrapPingPong, kScriptingWrapClampForever, -0.25f, SmoothStep(0.25f) },
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve = ZeroToOne(c.pre, c.post);
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << c.what;
        // The cached answer is the same on a second call.
        EXPECT_NEAR(c.expected, curve.Evaluate(c.t), 1e-5f) << c.what;
        // Without the cache a time at the last key counts as inside the range.
        if (c.t != 1.0f)
        {
            EXPECT_NEAR(c.expected, curve.EvaluateWithoutCache(c.t), 1e-5f) << c.what;
        }
    }

    // No keys evaluate to 0, and a single key gives its own value in all three modes tested. Its
    // range has length 0, so wrapping must not divide by it.
    AnimationCurve empty;
    EXPECT_EQ(0.0f, empty.Evaluate(3.0f));
    EXPECT_EQ(0.0f, empty.EvaluateClamp(3.0f));
    AnimationCurve single;
    Keyframe only = Key(2, 5);
    single.SetKeys(&only, 1);
    for (int mode : { kScriptingWrapLoop, kScriptingWrapPingPong, kScriptingWrapClampForever })
    {
        single.SetPreInfinity(mode);
        single.SetPostInfinity(mode);
        for (float t : { -10.0f, 2.0f, 2.5f, 100.0f })
            EXPECT_EQ(5.0f, single.Evaluate(t)) << mode << " " << t;
    }
}

TEST(AnimationCurve, RepeatKeepsHittingTheCacheInLaterRepetitions)
{
    AnimationCurve curve = ZeroToOne(kScriptingWrapLoop, kScriptingWrapLoop);
    // 3.25 wraps to 0.25, but the cached segment is kept in unwrapped time, from 3 to 4. The 3.75
    // below falls inside the same entry, so the order of the two calls matters.
    EXPECT_NEAR(SmoothStep(0.25f), curve.Evaluate(3.25f), 1e-5f);
    EXPECT_FLOAT_EQ(3.0f, curve.GetEvaluationCache().time);
    EXPECT_FLOAT_EQ(4.0f, curve.GetEvaluationCache().timeEnd);
    EXPECT_NEAR(SmoothStep(0.75f), curve.Evaluate(3.75f), 1e-5f);
}

TEST(AnimationCurve, ClampBeforeTheFirstKeyCachesAThousandSeconds)
{
    AnimationCurve curve = ZeroToOne();
    curve.Evaluate(-5.0f);
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    // Before the first key the cached span begins 1000 before the asked time, -5 - 1000 = -1005,
    // and ends at the first key. The span is half open, as in hits.
    EXPECT_FLOAT_EQ(-1005.0f, cache.time);
    EXPECT_FLOAT_EQ(0.0f, cache.timeEnd);
    auto hits = [&](float t) { return cache.time <= t && t < cache.timeEnd; };
    EXPECT_TRUE(hits(-1004.0f));
    EXPECT_TRUE(hits(-1.0f));
    EXPECT_FALSE(hits(-1006.0f));
    EXPECT_EQ(0.0f, curve.Evaluate(-1006.0f));
}

TEST(AnimationCurve, InfiniteSlopesStepTheSegment)
{
    AnimationCurve curve;
    // One infinite slope at either end of a segment is enough: the first segment steps by the out
    // slope of its left key, the second by the in slope of its right key. Both hold the left
    // value, 2 and then 4.
    Keyframe keys[3] = { Key(0, 2, 0, kInf), Key(1, 4, 0, 0), Key(2, 8, kInf, 0) };
    curve.SetKeys(keys, 3);
    EXPECT_EQ(2.0f, curve.Evaluate(0.7f));
    EXPECT_EQ(2.0f, curve.EvaluateWithoutCache(0.7f));
    EXPECT_EQ(4.0f, curve.Evaluate(1.5f));
    EXPECT_EQ(4.0f, curve.EvaluateClamp(1.5f));

    // Vector curves step only the component whose slope is infinite.
    AnimationCurveVec3 vectors;
    KeyframeTpl<Vector3f> a(0, Vector3f(0, 0, 0));
    KeyframeTpl<Vector3f> b(1, Vector3f(1, 1, 1));
    a.outSlope = Vector3f(kInf, 0, 0);
    vectors.AddKey(a);
    vectors.AddKey(b);
    Vector3f v = vectors.EvaluateClamp(0.5f);
    EXPECT_EQ(0.0f, v.x);
    EXPECT_NEAR(0.5f, v.y, 1e-5f);
    EXPECT_NEAR(0.5f, v.z, 1e-5f);

    // Quaternion curves step all four components.
    AnimationCurveQuat rotations;
    KeyframeTpl<Quaternionf> qa(0, Quaternionf(0, 0, 0, 0));
    KeyframeTpl<Quaternionf> qb(1, Quaternionf(1, 1, 1, 1));
    // Only z is infinite, yet the whole quaternion is held. The values are compared exactly, so
    // normalising the result would turn the (1, 1, 1, 1) expected below into halves and fail.
    qa.outSlope = Quaternionf(0, 0, kInf, 0);
    rotations.AddKey(qa);
    rotations.AddKey(qb);
    EXPECT_EQ(Quaternionf(0, 0, 0, 0), rotations.EvaluateClamp(0.5f));
    EXPECT_EQ(Quaternionf(1, 1, 1, 1), rotations.EvaluateClamp(3.0f));
}

TEST(AnimationCurve, KeyEditing)
{
    AnimationCurve curve = ZeroToOne();
    // Fills the cache first, so the infinite cache time checked below can only come from the
    // refused add.
    curve.Evaluate(0.5f);
    EXPECT_EQ(-1, curve.AddKey(Key(1, 9)));
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(1).value);
    EXPECT_TRUE(std::isinf(curve.GetEvaluationCache().time)) << "a refused key still empties the caches";

    EXPECT_EQ(1, curve.AddKey(Key(0.5f, 3)));
    // Moving a key to within 0.00001 of another key's time keeps its old time.
    EXPECT_EQ(1, curve.MoveKey(1, Key(0.999995f, 7)));
    EXPECT_EQ(0.5f, curve.GetKey(1).time);
    EXPECT_EQ(7.0f, curve.GetKey(1).value);
    EXPECT_EQ(2, curve.MoveKey(1, Key(1.5f, 7)));
    // Moving exactly onto the time of an end key keeps the key at its old time.
    EXPECT_EQ(2, curve.MoveKey(2, Key(1.0f, 6)));
    EXPECT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(1.5f, curve.GetKey(2).time);
    EXPECT_EQ(6.0f, curve.GetKey(2).value);

    curve.RemoveKeys(0, 1);
    EXPECT_EQ(2, curve.GetKeyCount());
    EXPECT_EQ(1.0f, curve.GetKey(0).time);

    // Smooth tangents: the middle key takes the mean of both sides with bias 0.
    AnimationCurve smooth;
    smooth.AddKey(Key(0, 0));
    smooth.AddKey(Key(2, 2));
    EXPECT_EQ(1, smooth.AddKeyWithSmoothTangents(1, 3));
    // The left side has slope (3 - 0) / 1 = 3 and the right (2 - 3) / 1 = -1, so the mean is 1.
    // The outer keys take the slope of their only side, so adding a key changes its neighbours
    // too.
    EXPECT_FLOAT_EQ(0.5f * (3.0f - 0.0f) + 0.5f * (2.0f - 3.0f), smooth.GetKey(1).inSlope);
    EXPECT_FLOAT_EQ(3.0f, smooth.GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(-1.0f, smooth.GetKey(2).inSlope);
    EXPECT_EQ(-1, smooth.AddKeyWithSmoothTangents(1, 5));
    smooth.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(3.0f, smooth.GetKey(1).outSlope);

    // Unordered keys are sorted; not-a-number times go last without upsetting the sort.
    AnimationCurve sorted;
    // Not-a-number compares false with everything, which would break the strict ordering a sort
    // depends on if times were compared with a plain less-than.
    Keyframe unordered[5] = { Key(3, 0), Key(std::nanf(""), 0), Key(1, 0), Key(2, 0), Key(0, 0) };
    sorted.SetKeys(unordered, 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(float(i), sorted.GetKey(i).time);
    EXPECT_TRUE(std::isnan(sorted.GetKey(4).time));
}

TEST(AnimationCurve, WrapModesMapBetweenScriptingAndInternalValues)
{
    struct Case { int set; int stored; int read; };
    const Case cases[] = { { 2, 1, 2 }, { 4, 0, 4 }, { 8, 2, 8 }, { 1, 2, 8 }, { 0, 2, 8 }, { 99, 2, 8 } };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        EXPECT_EQ(8, curve.GetPreInfinity());
        curve.SetPreInfinity(c.set);
        curve.SetPostInfinity(c.set);
        EXPECT_EQ(c.stored, curve.GetInternalPreInfinity()) << c.set;
        EXPECT_EQ(c.read, curve.GetPreInfinity()) << c.set;
        EXPECT_EQ(c.read, curve.GetPostInfinity()) << c.set;
    }
}

TEST(AnimationCurve, KeysOfNoLengthDoNotWrapIntoNotANumber)
{
    AnimationCurve curve;
    // Both keys share one time, so the wrap length is 0 and a plain modulo would give
    // not-a-number. WrapTime must answer with the shared time 1.
    Keyframe keys[2] = { Key(1, 4), Key(1, 6) };
    curve.SetKeys(keys, 2);
    for (int mode : { kScriptingWrapLoop, kScriptingWrapPingPong })
    {
        curve.SetPreInfinity(mode);
        curve.SetPostInfinity(mode);
        EXPECT_FALSE(std::isnan(curve.Evaluate(3.0f))) << mode;
        EXPECT_FALSE(std::isnan(curve.Evaluate(-3.0f))) << mode;
        EXPECT_EQ(1.0f, curve.WrapTime(3.0f)) << mode;
    }
}

TEST(AnimationCurve, StoredFormRoundTripsAndDescribesItself)
{
    AnimationCurve curve = ZeroToOne(kScriptingWrapLoop, kScriptingWrapPingPong);
    curve.AddKey(Key(0.5f, 2, 3, 4));
    dynamic_array<uint8_t> bytes = Write(curve);
    // Count, three keys of four floats, then the two internal wrap modes.
    ASSERT_EQ(4u + 3 * 16 + 8, bytes.size());
    int32_t words[3];
    memcpy(words, &bytes[0], 4);
    // The wrap modes follow the count and the keys, at 4 + 3 * 16 = 52. memcpy reads the integers
    // from the byte array without alignment or aliasing trouble.
    memcpy(words + 1, &bytes[52], 8);
    EXPECT_EQ(3, words[0]);
    EXPECT_EQ(kCurveWrapRepeat, words[1]);
    EXPECT_EQ(kCurveWrapPingPong, words[2]);

    AnimationCurve back;
    // Evaluates before the read, so that the infinite cache time below is checked on a curve
    // already in use.
    back.Evaluate(0.0f);
    ASSERT_TRUE(Read(back, bytes));
    ASSERT_EQ(3, back.GetKeyCount());
    EXPECT_EQ(4.0f, back.GetKey(1).outSlope);
    EXPECT_EQ(2, back.GetPreInfinity());
    EXPECT_EQ(4, back.GetPostInfinity());
    EXPECT_TRUE(std::isinf(back.GetEvaluationCache().time));

    TypeTree tree;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.BeginField("curve", "AnimationCurve", nullptr, 0);
    curve.Transfer(transfer);
    transfer.EndField();
    // A size of -1 marks the nodes whose length depends on the key count; a Keyframe is 16, four
    // floats of 4 bytes. A change to the fields or version in Transfer has to be matched here.
    EXPECT_EQ(
        "curve AnimationCurve -1 0x0 v2\n"
        "  m_Curve vector -1 0x1 v1\n"
        "    Array Array -1 0x1 v1\n"
        "      size SInt32 4 0x1 v1\n"
        "      data Keyframe 16 0x1 v1\n"
        "        time float 4 0x1 v1\n"
        "        value float 4 0x1 v1\n"
        "        inSlope float 4 0x1 v1\n"
        "        outSlope float 4 0x1 v1\n"
        "  m_PreInfinity int 4 0x1 v1\n"
        "  m_PostInfinity int 4 0x1 v1\n",
        Dump(tree));
}

TEST(AnimationCurve, CorruptKeyCountsAreRefused)
{
    AnimationCurve curve = ZeroToOne();
    dynamic_array<uint8_t> good = Write(curve);
    // The data holds two keys, 32 bytes. The counts are a negative one, one far beyond the data
    // and one whose product with 16 overflows 32 bits. A refused read must leave no keys behind.
    for (int32_t count : { -1, 1000, 0x7fffffff })
    {
        dynamic_array<uint8_t> bad = good;
        memcpy(&bad[0], &count, 4);
        AnimationCurve back;
        EXPECT_FALSE(Read(back, bad)) << count;
        EXPECT_EQ(0, back.GetKeyCount()) << count;
    }
}

TEST(AnimationCurve, CopyingATimeRangeInterpolatesItsEnds)
{
    AnimationCurve source;
    // Value equals time along this curve. Cutting 0.5 to 1.5 gives keys at 0.5, 1 and 1.5, moved
    // to start at time 0, so each value is its new time plus 0.5.
    Keyframe keys[3] = { Key(0, 0, 1, 1), Key(1, 1, 1, 1), Key(2, 2, 1, 1) };
    source.SetKeys(keys, 3);
    AnimationCurve cut;
    ASSERT_TRUE(CopyCurveRange(source, cut, 0.5f, 1.5f));
    ASSERT_EQ(3, cut.GetKeyCount());
    const float times[3] = { 0.0f, 0.5f, 1.0f };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(times[i], cut.GetKey(i).time) << i;
        EXPECT_NEAR(0.5f + times[i], cut.GetKey(i).value, 1e-5f) << i;
        EXPECT_NEAR(1.0f, cut.GetKey(i).outSlope, 1e-4f) << i;
    }
    // A range that starts on a key takes the key itself.
    ASSERT_TRUE(CopyCurveRange(source, cut, 1.0f, 2.0f));
    ASSERT_EQ(2, cut.GetKeyCount());
    EXPECT_EQ(0.0f, cut.GetKey(0).time);
    EXPECT_EQ(1.0f, cut.GetKey(0).value);
    EXPECT_EQ(1.0f, cut.GetKey(1).time);
    EXPECT_EQ(2.0f, cut.GetKey(1).value);

    AnimationCurve untouched = ZeroToOne();
    // A range of 0.0005 is too short and a source of one key too small; both calls return false
    // and leave the two keys of the target alone.
    EXPECT_FALSE(CopyCurveRange(source, untouched, 1.0f, 1.0005f));
    Keyframe one = Key(0, 1);
    AnimationCurve single;
    single.SetKeys(&one, 1);
    EXPECT_FALSE(CopyCurveRange(single, untouched, 0.0f, 1.0f));
    EXPECT_EQ(2, untouched.GetKeyCount());
}

TEST(AnimationCurve, InterpolatedKeysAndClosestKeys)
{
    // 3 lies past the right key, so the result keeps the asked time but holds the value 2 with an
    // in slope of 0.
    Keyframe flat = InterpolateKeyframe(Key(0, 0, 0, 2), Key(1, 2, 2, 0), 3.0f);
    EXPECT_EQ(3.0f, flat.time);
    EXPECT_EQ(2.0f, flat.value);
    EXPECT_EQ(0.0f, flat.inSlope);
    Keyframe stepped = InterpolateKeyframe(Key(0, 4, 0, kInf), Key(1, 8), 0.5f);
    EXPECT_EQ(4.0f, stepped.value);
    EXPECT_EQ(kInf, stepped.outSlope);
    Keyframe same = InterpolateKeyframe(Key(1, 4), Key(1, 8), 1.0f);
    EXPECT_FALSE(std::isnan(same.value));

    AnimationCurve curve = ZeroToOne();
    curve.AddKey(Key(3, 0));
    EXPECT_EQ(0, FindClosestKeyIndex(curve, 0.5f)) << "a tie takes the earlier key";
    EXPECT_EQ(1, FindClosestKeyIndex(curve, 1.9f));
    EXPECT_EQ(2, FindClosestKeyIndex(curve, 2.1f));
    EXPECT_EQ(2, FindClosestKeyIndex(curve, 9.0f));
    EXPECT_EQ(-1, FindClosestKeyIndex(AnimationCurve(), 0.0f));
}

TEST(AnimationCurve, LoopFramesAndRotationContinuity)
{
    AnimationCurve curve;
    Keyframe keys[2] = { Key(0, 0, 0, 3), Key(1, 1) };
    curve.SetKeys(keys, 2);
    curve.AddLoopFrame(2.0f);
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(2).value);
    // Looping slopes: key 0 sees key 1 (count - 2) before it and key 1 after it.
    EXPECT_FLOAT_EQ(0.5f * 1.0f + 0.5f * ((0.0f - 1.0f) / (0.0f - 1.0f)), curve.GetKey(0).outSlope);

    AnimationCurveQuat rotations;
    rotations.AddKey(KeyframeTpl<Quaternionf>(0, Quaternionf(0, 0, 0, 1)));
    rotations.AddKey(KeyframeTpl<Quaternionf>(1, Quaternionf(0, 0, 0, -1)));
    rotations.AddKey(KeyframeTpl<Quaternionf>(2, Quaternionf(0, 0, 0.1f, -1)));
    // A quaternion and its negative are the same rotation, so signs are flipped to keep neighbours
    // on the same side. Key 0 is compared with the last key, whose w is -1, and flips; the others
    // then agree with it.
    rotations.EnsureQuaternionContinuityAndRecalculateSlope();
    EXPECT_EQ(-1.0f, rotations.GetKey(0).value.w) << "flipped toward the last key";
    EXPECT_EQ(-1.0f, rotations.GetKey(1).value.w);
    // The last slope is the difference to key 1, (0.1 - 0) / (2 - 1).
    EXPECT_FLOAT_EQ(0.1f, rotations.GetKey(2).outSlope.z);
    rotations.GetKeyForEditing(2).value = Quaternionf(0, 0, 0, 1);
    rotations.EnsureLoopFrameContinuity();
    EXPECT_EQ(-1.0f, rotations.GetKey(2).value.w);
}

TEST(AnimationCurve, CombiningFloatCurvesIntoComponents)
{
    AnimationCurve x;
    Keyframe xs[2] = { Key(0, 1, 0, 2), Key(2, 5, 2, 0) };
    x.SetKeys(xs, 2);
    x.SetPostInfinity(kScriptingWrapLoop);
    AnimationCurveVec3 position;
    CombineCurve(x, 0, position);
    ASSERT_EQ(2, position.GetKeyCount());
    EXPECT_EQ(Vector3f(5, 0, 0), position.GetKey(1).value);
    EXPECT_EQ(2.0f, position.GetKey(0).outSlope.x);
    EXPECT_EQ(2, position.GetPostInfinity());

    // A second component with a key between the existing ones splits them.
    AnimationCurve y;
    Keyframe ys[2] = { Key(0, 0), Key(1, 3) };
    y.SetKeys(ys, 2);
    // Times 0, 2 and 0, 1 merge to 0, 1, 2. At the new time 1, x is worked out from its older
    // keys: 1 + 2 * 1 = 3, as both slopes of that segment are 2.
    CombineCurve(y, 1, position);
    ASSERT_EQ(3, position.GetKeyCount());
    EXPECT_EQ(1.0f, position.GetKey(1).time);
    EXPECT_EQ(3.0f, position.GetKey(1).value.y);
    EXPECT_EQ(3.0f, position.GetKey(2).value.y) << "past its last key y holds";
    EXPECT_NEAR(x.EvaluateClamp(1.0f), position.GetKey(1).value.x, 1e-5f);
    EXPECT_EQ(2, position.GetPostInfinity()) << "only component 0 copies the wrap modes";

    AnimationCurveVec3 untouched;
    // A Vector3f has components 0 to 2, so index 3 leaves the target without keys.
    CombineCurve(y, 3, untouched);
    EXPECT_EQ(0, untouched.GetKeyCount());
}
