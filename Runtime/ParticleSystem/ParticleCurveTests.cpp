/*
 * Checks the numeric building blocks under the particle modules: the random generator, scaled
 * curves, their two- and eight-segment fast forms, and gradients with their lookup table. Expected
 * values are worked by hand, or drawn from a second generator given the same seed. Curves get
 * their keys from Linear and, where a test wants the form that a read builds, pass through
 * ReadBack before they are evaluated. Most state is local to a test, but the automatic seed count
 * carries on from call to call.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"
#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/MinMaxGradient.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
    // Gives both ends of each segment the slope of the straight line between them, so cubic
    // evaluation reproduces that line. Points must come in rising time order; two equal times
    // would divide by zero.
    AnimationCurve Linear(std::initializer_list<std::pair<float, float>> points)
    {
        dynamic_array<AnimationCurve::Keyframe> keys;
        for (const auto& p : points)
            keys.push_back(AnimationCurve::Keyframe(p.first, p.second));
        for (size_t i = 0; i + 1 < keys.size(); ++i)
        {
            const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
            keys[i].outSlope = slope;
            keys[i + 1].inSlope = slope;
        }
        AnimationCurve curve;
        curve.SetKeys(keys.data(), keys.size());
        return curve;
    }

    // A curve through a read, as files give them (the fast forms are built by the read).
    void ReadBack(MinMaxCurve& curve)
    {
        // The curve is written out and read back into itself, so its mode, scalar and keys must be
        // set before this call.
        dynamic_array<uint8_t> bytes = WriteToBytes(curve);
        ReadFromBytes(curve, bytes);
    }
}

TEST(ParticleRandom, SeedingFirstValuesAndFloatEnds)
{
    Rand rand(0);
    EXPECT_EQ(0u, rand.x);
    EXPECT_EQ(1u, rand.y);
    // Each state word is the previous one times 1812433253 plus 1, modulo 2^32: 0 gives 1, 1 gives
    // 1812433254, and that gives 1900727103.
    EXPECT_EQ(1812433254u, rand.z);
    EXPECT_EQ(1900727103u, rand.w);
    // The folded first value matches the generator for several seeds.
    for (uint32_t seed : { 0u, 1u, 4920u, 0x96AA4DE3u, 0xFFFFFFFFu })
    {
        Rand fresh(seed);
        EXPECT_EQ(fresh.Get(), Rand::FirstValue(seed)) << seed;
    }
    // With seed 0 the x word is 0, so its shifted terms vanish and just the w word's own mix
    // remains.
    EXPECT_EQ(1900727103u ^ (1900727103u >> 19), Rand::FirstValue(0));
    uint32_t bits;
    // The bits are compared because the scale is one step above 2^-23. That step makes 8388607,
    // the largest 23-bit value, round to exactly 1, so the float range includes both ends.
    memcpy(&bits, &Rand::kFloatScale, sizeof(bits));
    EXPECT_EQ(0x34000001u, bits);
    EXPECT_EQ(1.0f, float(0x7FFFFF) * Rand::kFloatScale);
    EXPECT_EQ(0.0f, float(0) * Rand::kFloatScale);
}

TEST(ParticleRandom, RangedRandomWeightsTheFirstBoundAndIndicesWrap)
{
    Rand a(77), b(77);
    const float u = b.GetFloat();
    // The draw weights the first bound: u = 1 gives 2 and u = 0 gives 5, the reverse of a usual
    // lerp.
    EXPECT_FLOAT_EQ(u * 2.0f + (1.0f - u) * 5.0f, RangedRandom(a, 2.0f, 5.0f));
    Rand c(9), d(9);
    EXPECT_EQ(d.Get() % 7u, RandomIndex(c, 7));
    // Nothing is drawn for an empty range.
    Rand e(9);
    EXPECT_EQ(0u, RandomIndex(e, 0));
    EXPECT_EQ(Rand(9).Get(), e.Get());
}

TEST(ParticleRandom, ParticleRandomValueOfSeedZeroStreamZero)
{
    ParticleSystemParticles ps;
    ps.Resize(1);
    ps.randomSeed[0] = 0;
    // The low 23 bits of seed 0's first value are 4900118, and 4900118 / 8388607 = 0.58413965.
    EXPECT_FLOAT_EQ(0.58413965f, ps.GetParticleRandom(0, 0));
    // Earlier callers in the same process may have advanced the count, so the test fixes the step
    // between two calls and a lower limit, not an exact value.
    const uint32_t a = NextAutomaticRandomSeed();
    EXPECT_EQ(a + 1, NextAutomaticRandomSeed());
    EXPECT_GE(a, 4920u);
}

TEST(MinMaxCurve, EvaluatesEachModeFromItsFields)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.IsOptimized());
    EXPECT_FLOAT_EQ(1.0f, curve.Evaluate(0.3f, 0.2f));
    // Random between two constants: the first keys of both curves.
    curve.GetMinCurve() = Linear({ { 0.0f, 2.0f }, { 1.0f, 2.0f } });
    curve.GetMaxCurve() = Linear({ { 0.0f, 6.0f }, { 1.0f, 6.0f } });
    curve.SetScalar(0.5f);
    curve.SetMode(kMinMaxTwoScalars);
    // 0.5 x (2 + 0.25 x (6 - 2)) = 1.5; the time 0.9 plays no part.
    EXPECT_FLOAT_EQ(1.5f, curve.Evaluate(0.9f, 0.25f));
    // A curve evaluated through its fast form after a read, and through the keys with four.
    curve.SetMode(kMinMaxCurve);
    curve.GetMaxCurve() = Linear({ { 0.0f, 0.0f }, { 1.0f, 4.0f } });
    curve.SetScalar(2.0f);
    ReadBack(curve);
    EXPECT_TRUE(curve.IsOptimized());
    // The line reaches 2 at time 0.5, and the scalar 2 doubles it.
    EXPECT_NEAR(4.0f, curve.Evaluate(0.5f, 0.0f), 1e-5f);
    // The four keys lie on the same line, value = 4 x time, so the result must not change when
    // evaluation moves from the fast form to the keys.
    curve.GetMaxCurve() = Linear({ { 0.0f, 0.0f }, { 0.25f, 1.0f }, { 0.5f, 2.0f }, { 1.0f, 4.0f } });
    ReadBack(curve);
    EXPECT_FALSE(curve.IsOptimized());
    EXPECT_NEAR(4.0f, curve.Evaluate(0.5f, 0.0f), 1e-5f);
    // Two curves blend by the random value.
    curve.SetMode(kMinMaxTwoCurves);
    curve.GetMinCurve() = Linear({ { 0.0f, 1.0f }, { 1.0f, 1.0f } });
    curve.GetMaxCurve() = Linear({ { 0.0f, 3.0f }, { 1.0f, 3.0f } });
    curve.SetScalar(1.0f);
    ReadBack(curve);
    EXPECT_TRUE(curve.IsOptimized());
    // 1 + 0.75 x (3 - 1) = 2.5, whatever the time, since both curves are flat.
    EXPECT_NEAR(2.5f, curve.Evaluate(0.4f, 0.75f), 1e-5f);
    // A scalar written from script follows into the fast forms; the flag stays.
    curve.SetScalar(2.0f);
    EXPECT_TRUE(curve.IsOptimized());
    EXPECT_NEAR(5.0f, curve.Evaluate(0.4f, 0.75f), 1e-5f);
}

TEST(MinMaxCurve, TwoSegmentFormNeedsKeysAtBothEnds)
{
    struct Case { float first, last; bool builds; };
    // The end keys may miss 0 and 1 by a small tolerance: 0.00005 passes and 0.0002 fails, at
    // either end.
    const Case cases[] = { { 0.00005f, 0.99995f, true }, { 0.0002f, 1.0f, false }, { 0.0f, 0.9998f, false }, { 0.0f, 1.0f, true } };
    for (const Case& c : cases)
    {
        TwoSegmentCurve form;
        EXPECT_EQ(c.builds, form.Build(Linear({ { c.first, 1.0f }, { c.last, 2.0f } }), 1.0f)) << c.first << " " << c.last;
    }
    // Three keys split at the middle key.
    TwoSegmentCurve form;
    ASSERT_TRUE(form.Build(Linear({ { 0.0f, 0.0f }, { 0.25f, 1.0f }, { 1.0f, 0.0f } }), 2.0f));
    EXPECT_FLOAT_EQ(0.25f, form.splitTime);
    // The scalar 2 is built into the form: the middle key's 1 becomes 2. Time 0.625 is halfway
    // down the second segment, so 0.5 becomes 1.
    EXPECT_NEAR(2.0f, form.Evaluate(0.25f), 1e-5f);
    EXPECT_NEAR(1.0f, form.Evaluate(0.625f), 1e-5f);
}

TEST(MinMaxCurve, EightSegmentFormsAndTheirIntegrals)
{
    EightSegmentCurve form;
    // Keys that stop short of 0 and 1 get a flat segment on each side: 0 to 0.2 holds 1 and 0.7
    // onwards holds 3. With the two segments between keys that makes four.
    ASSERT_TRUE(form.Build(Linear({ { 0.2f, 1.0f }, { 0.5f, 2.0f }, { 0.7f, 3.0f } }), 1.0f));
    ASSERT_EQ(4, form.segmentCount);
    EXPECT_FLOAT_EQ(0.2f, form.endTimes[0]);
    EXPECT_FLOAT_EQ(1.0f, form.segments[0][3]);
    EXPECT_FLOAT_EQ(0.5f, form.endTimes[1]);
    EXPECT_FLOAT_EQ(0.7f, form.endTimes[2]);
    // The last end lies past 1, so a time of exactly 1 still falls inside a segment.
    EXPECT_FLOAT_EQ(1.01f, form.endTimes[3]);
    EXPECT_FLOAT_EQ(3.0f, form.segments[3][3]);

    // Nine keys from 0 to 1 span eight segments; ten span nine, one more than the form can hold.
    std::vector<std::pair<float, float>> nine, ten;
    for (int i = 0; i < 9; ++i)
        nine.push_back({ float(i) / 8.0f, float(i) });
    for (int i = 0; i < 10; ++i)
        ten.push_back({ float(i) / 9.0f, float(i) });
    AnimationCurve nineKeys, tenKeys;
    dynamic_array<AnimationCurve::Keyframe> keys;
    for (auto& p : nine)
        keys.push_back(AnimationCurve::Keyframe(p.first, p.second));
    nineKeys.SetKeys(keys.data(), keys.size());
    keys.clear();
    for (auto& p : ten)
        keys.push_back(AnimationCurve::Keyframe(p.first, p.second));
    tenKeys.SetKeys(keys.data(), keys.size());
    EXPECT_TRUE(EightSegmentCurve::Fits(nineKeys));
    EXPECT_FALSE(EightSegmentCurve::Fits(tenKeys));

    // A constant 2 integrates to 2 over [0, 1] and to 1 twice, in both forms.
    const AnimationCurve two = Linear({ { 0.0f, 2.0f }, { 1.0f, 2.0f } });
    TwoSegmentCurve a, b;
    ASSERT_TRUE(a.Build(two, 1.0f));
    // Integration changes the form it is called on, so the single and double integrals each need
    // their own copy, taken beforehand.
    b = a;
    a.Integrate();
    b.DoubleIntegrate();
    EXPECT_NEAR(2.0f, a.EvaluateIntegrated(1.0f), 1e-5f);
    // The running integral of 2 is 2t, and integrating that gives t^2, which is 1 at the end.
    EXPECT_NEAR(1.0f, b.EvaluateDoubleIntegrated(1.0f), 1e-5f);
    EightSegmentCurve c, d;
    ASSERT_TRUE(c.Build(two, 1.0f));
    d = c;
    c.Integrate();
    d.DoubleIntegrate();
    EXPECT_NEAR(2.0f, c.EvaluateIntegrated(1.0f), 1e-5f);
    EXPECT_NEAR(1.0f, d.EvaluateDoubleIntegrated(1.0f), 1e-5f);
    // Time 2 is past the last segment's end, where this evaluation gives 1 and does not carry the
    // integral on to 4.
    EXPECT_EQ(1.0f, c.EvaluateIntegrated(2.0f));

    MinMaxCurve ramp;
    ramp.SetMode(kMinMaxCurve);
    ramp.GetMaxCurve() = Linear({ { 0.0f, -1.0f }, { 1.0f, 1.0f } });
    ReadBack(ramp);
    const FloatRange integrated = ramp.FindMinMaxIntegrated();
    // The curve is 2t - 1 and its integral t^2 - t: zero at both ends and -0.25 at t = 0.5, so
    // checking the ends alone would miss the minimum.
    EXPECT_NEAR(-0.25f, integrated.minimum, 1e-4f);
    EXPECT_NEAR(0.0f, integrated.maximum, 1e-4f);
}

TEST(MinMaxCurve, RangesIncludeOvershootAndRootsStayReal)
{
    // Steep slopes at both keys make the segment overshoot between them.
    AnimationCurve::Keyframe keys[2] = { AnimationCurve::Keyframe(0.0f, 0.0f), AnimationCurve::Keyframe(1.0f, 0.0f) };
    // These slopes turn the segment into 4t(1 - t), which peaks at 1 at t = 0.5 although both keys
    // are 0.
    keys[0].outSlope = 4.0f;
    keys[1].inSlope = -4.0f;
    AnimationCurve hump;
    hump.SetKeys(keys, 2);
    // The range starts inverted so that the first value found replaces both bounds.
    FloatRange range = { 1e9f, -1e9f };
    FindCurveMinMax(hump, range);
    EXPECT_NEAR(0.0f, range.minimum, 1e-5f);
    EXPECT_NEAR(1.0f, range.maximum, 1e-4f);

    float scale = 0, offset = 0;
    RangeToScaleOffset(2.0f, 6.0f, scale, offset);
    // Scale is 1 / (6 - 2) and offset is -2 / 4, so value x scale + offset takes 2 to 0 and 6 to
    // 1.
    EXPECT_FLOAT_EQ(0.25f, scale);
    EXPECT_FLOAT_EQ(-0.5f, offset);

    // (x - 1)(x - 2)(x - 3) has three roots; a cubic whose acos argument rounds past 1 gives no NaN.
    float roots[3];
    ASSERT_EQ(3, SolveCubic(1, -6, 11, -6, roots));
    // Sorting keeps the checks independent of the order in which the solver returns the roots.
    std::sort(roots, roots + 3);
    EXPECT_NEAR(1.0f, roots[0], 1e-4f);
    EXPECT_NEAR(2.0f, roots[1], 1e-4f);
    EXPECT_NEAR(3.0f, roots[2], 1e-4f);
    // The coefficients are almost those of (x - 1)^3. Rounding may decide how many roots are
    // reported, so the count is left open and just their finiteness is checked.
    const int n = SolveCubic(1, -3, 3.0000001, -1.0000001, roots);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(std::isfinite(roots[i]));
    // A leading 0 leaves a quadratic: x^2 - 4 has the roots -2 and 2, while x^2 + 4 has no real
    // root.
    EXPECT_EQ(2, SolveCubic(0, 1, 0, -4, roots));
    EXPECT_EQ(0, SolveCubic(0, 1, 0, 4, roots));
}

TEST(MinMaxGradient, ModesAndTheFixedPointTable)
{
    MinMaxGradient gradient;
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).GetUInt32(), gradient.Evaluate(0.5f, 0).GetUInt32());
    gradient.GetMinColor() = ColorRGBA32(0, 0, 0, 0);
    gradient.GetMaxColor() = ColorRGBA32(255, 128, 64, 200);
    gradient.SetMode(kGradientTwoColors);
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0).GetUInt32(), gradient.Evaluate(0.5f, 0).GetUInt32());
    // The random byte weighs the colours in 256ths, rounding down: 255 x 128 / 256 = 127.5 becomes
    // 127.
    EXPECT_EQ(ColorRGBA32(127, 64, 32, 100).GetUInt32(), gradient.Evaluate(0.5f, 128).GetUInt32());

    const GradientColorKey colors[3] = { { ColorRGBA(1, 0, 0, 1), 0.0f }, { ColorRGBA(0, 1, 0, 1), 0.3f }, { ColorRGBA(0, 0, 1, 1), 1.0f } };
    // Colour and alpha keys sit at different times, so the table has to follow both sets: 0, 0.3,
    // 0.6 and 1 together.
    const GradientAlphaKey alphas[2] = { { 1.0f, 0.0f }, { 0.0f, 0.6f } };
    gradient.GetMaxGradient().SetKeys(colors, 3, alphas, 2);
    gradient.SetMode(kGradientGradient);
    GradientTable table, unused;
    gradient.InitializeOptimized(table, unused);
    // At the keys and halfway between them the table agrees with the gradient within a step.
    for (float t : { 0.0f, 0.15f, 0.3f, 0.45f, 0.6f, 0.8f, 1.0f })
    {
        const ColorRGBA32 exact = gradient.Evaluate(t, 0);
        const ColorRGBA32 fast = EvaluateGradientTable(table, t);
        EXPECT_NEAR(exact.r, fast.r, 1) << t;
        EXPECT_NEAR(exact.g, fast.g, 1) << t;
        EXPECT_NEAR(exact.b, fast.b, 1) << t;
        EXPECT_NEAR(exact.a, fast.a, 1) << t;
    }
    // A NaN time must give the colour at time 0 and not index outside the table.
    EXPECT_EQ(EvaluateGradientTable(table, 0.0f).GetUInt32(), EvaluateGradientTable(table, std::nanf("")).GetUInt32());
    // One key time everywhere gives that key's colour.
    const GradientColorKey single[2] = { { ColorRGBA(0.5f, 0.5f, 0.5f, 1), 0.5f }, { ColorRGBA(0.5f, 0.5f, 0.5f, 1), 0.5f } };
    const GradientAlphaKey opaque[2] = { { 1.0f, 0.5f }, { 1.0f, 0.5f } };
    gradient.GetMaxGradient().SetKeys(single, 2, opaque, 2);
    gradient.InitializeOptimized(table, unused);
    EXPECT_EQ(1, table.count);
    // The two times may differ because the gradient is the same everywhere, before and after its
    // key time.
    EXPECT_EQ(gradient.Evaluate(0.9f, 0).GetUInt32(), EvaluateGradientTable(table, 0.1f).GetUInt32());
}
