/*
 * Checks clip evaluation and ValidateClip on small hand-made clips whose results can be worked out
 * on paper, and a float damper at the end. A test lays out its curves as a word stream or as dense
 * samples in a TestClip, which copies them into the clip and then creates the memory and output
 * records. EvaluateClip fills the output, while the memory carries state from one call to the
 * next, so the order of times in a case table is part of the test. Other tests cover data the
 * check refuses and allocations that fail.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/clip/Clip.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/memory/Construct.h"

using namespace tarvel;

namespace
{
    // Takes five words in a stream: the curve index, then four coefficients. The tests use c as
    // the slope over the time since the frame and d as the value at the frame.
    struct Key { uint32_t curve; float a, b, c, d; };
    struct Frame { float time; std::vector<Key> keys; };

    // A frame becomes its time, its key count and then its keys, so a frame with two keys takes 2
    // + 2 * 5 = 12 words and a closing frame without keys takes 2.
    std::vector<uint32_t> Stream(const std::vector<Frame>& frames)
    {
        std::vector<uint32_t> words;
        // Floats go in as raw bits because they share one array with integer counts and curve
        // indexes; a numeric conversion would turn 0.5 into 0.
        auto put = [&words](float f) { uint32_t w; memcpy(&w, &f, 4); words.push_back(w); };
        for (const Frame& frame : frames)
        {
            put(frame.time);
            words.push_back(uint32_t(frame.keys.size()));
            for (const Key& key : frame.keys)
            {
                words.push_back(key.curve);
                put(key.a), put(key.b), put(key.c), put(key.d);
            }
        }
        return words;
    }

    // A clip over a stream or dense samples, with its binding of one float per curve.
    struct TestClip
    {
        TestAllocator allocator;
        Clip clip;
        ClipMemory* memory = nullptr;
        ClipOutput* output = nullptr;

        void Streamed(const std::vector<uint32_t>& words, uint32_t curves)
        {
            uint32_t* data = memory::ConstructArray<uint32_t>(allocator, words.size());
            std::copy(words.begin(), words.end(), data);
            // Counts words, not bytes.
            clip.m_StreamedClip.dataSize = uint32_t(words.size());
            clip.m_StreamedClip.data.Set(data);
            clip.m_StreamedClip.curveCount = curves;
            Bind(curves);
        }
        void Dense(int32_t frames, uint32_t curves, float rate, float begin, const std::vector<float>& samples)
        {
            float* data = memory::ConstructArray<float>(allocator, samples.size());
            std::copy(samples.begin(), samples.end(), data);
            clip.m_DenseClip.m_FrameCount = frames;
            clip.m_DenseClip.m_CurveCount = curves;
            clip.m_DenseClip.m_SampleRate = rate;
            clip.m_DenseClip.m_BeginTime = begin;
            clip.m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
            clip.m_DenseClip.m_SampleArray.Set(samples.empty() ? nullptr : data);
            Bind(curves);
        }
        // The entries share one name and so one id, but MakeParameters numbers the floats in
        // order, which gives curve i slot i and lets Value read it back by curve index. More than
        // 64 curves would get a null binding.
        void Bind(uint32_t curves)
        {
            std::vector<builder::Parameter> entries(curves, builder::Parameter{ "c", kFloatType, 0 });
            clip.m_Binding.Set(builder::MakeParameters(allocator, entries.data(), curves));
            // Both records are made from the clip, so its curve data and binding have to be in
            // place first.
            memory = CreateClipMemory(clip, allocator);
            output = CreateClipOutput(clip, allocator);
        }
        float Value(uint32_t i) const { return output->m_Values->GetFloat(i); }
    };

    const float kInf = std::numeric_limits<float>::infinity();
}

TEST(ClipCurves, StreamedKeysApplyFromTheirFrameOnAndTheWalkRestartsBackwards)
{
    TestClip t;
    // Five curves: four through the four-lane path, one through the single path.
    std::vector<Key> first;
    for (uint32_t c = 0; c < 5; ++c)
        first.push_back({ 4 - c, 0, 0, 1, float(c) }); // keys out of curve order inside the frame
    t.Streamed(Stream({ { 0.0f, first }, { 1.0f, { { 1, 0, 0, 0, 10 } } }, { kInf, {} } }), 5);
    ASSERT_EQ(nullptr, ValidateClip(t.clip));
    struct Case { float time; float curve1; float curve4; };
    // All cases share one memory: 0.5 repeats a time, 1.0 lands on the second frame, 1.5 passes it
    // and 0.25 goes back. At exactly 1.0 curve 1 still reads 1 + 3 = 4, so a frame takes effect
    // just after its time.
    const Case cases[] = { { 0.5f, 3.5f, 0.5f }, { 0.5f, 3.5f, 0.5f }, { 1.0f, 4.0f, 1.0f }, { 1.5f, 10.0f, 1.5f }, { 0.25f, 3.25f, 0.25f } };
    for (const Case& c : cases)
    {
        EvaluateClip(t.clip, c.time, *t.memory, *t.output);
        // Curve 1 was keyed by the first frame with value x + 3 until the frame at 1 replaces it.
        EXPECT_FLOAT_EQ(c.curve1, t.Value(1)) << c.time;
        EXPECT_FLOAT_EQ(c.curve4, t.Value(4)) << c.time;
        EXPECT_FLOAT_EQ(c.curve1, EvaluateClipAtIndex(t.clip, c.time, *t.memory, 1));
    }
    // The same time on a fresh memory gives the same values.
    TestClip fresh;
    fresh.Streamed(Stream({ { 0.0f, first }, { 1.0f, { { 1, 0, 0, 0, 10 } } }, { kInf, {} } }), 5);
    EvaluateClip(fresh.clip, 0.25f, *fresh.memory, *fresh.output);
    // The comparison is exact, so a leftover of the 10 that curve 1 had at 1.5 would show against
    // the expected 3.25.
    for (uint32_t c = 0; c < 5; ++c)
        EXPECT_EQ(fresh.Value(c), t.Value(c));
}

TEST(ClipCurves, AStreamWithoutAClosingFrameOrWithForeignCurvesStaysInsideItsData)
{
    TestClip t;
    // No frame at +infinity, and a key for curve 7 of a two-curve stream.
    t.Streamed(Stream({ { 0.0f, { { 0, 0, 0, 0, 1 }, { 7, 0, 0, 0, 5 }, { 1, 0, 0, 0, 2 } } } }), 2);
    EXPECT_NE(nullptr, ValidateClip(t.clip));
    // The keys of the frame at 0 still hold at 100, and passing over curve 7 must not lose the key
    // for curve 1 behind it.
    EvaluateClip(t.clip, 100.0f, *t.memory, *t.output);
    EXPECT_EQ(1.0f, t.Value(0));
    EXPECT_EQ(2.0f, t.Value(1));
    // Before the first frame nothing is keyed: the cache reads as 0.
    EvaluateClip(t.clip, -1.0f, *t.memory, *t.output);
    EXPECT_EQ(0.0f, t.Value(0));

    TestClip cut;
    std::vector<uint32_t> words = Stream({ { 0.0f, { { 0, 0, 0, 0, 1 }, { 1, 0, 0, 0, 2 } } } });
    // Of 12 words 9 remain, which leaves the second key its curve index and one coefficient. Such
    // a key is not applied, so curve 1 reads 0 below.
    words.resize(words.size() - 3); // the second key cut in half
    cut.Streamed(words, 2);
    EXPECT_NE(nullptr, ValidateClip(cut.clip));
    EvaluateClip(cut.clip, 1.0f, *cut.memory, *cut.output);
    EXPECT_EQ(1.0f, cut.Value(0));
    EXPECT_EQ(0.0f, cut.Value(1));
}

TEST(ClipCurves, DenseFramesInterpolateClampAndExtrapolateOneFrameBack)
{
    TestClip t;
    // Two curves, three frames at 10 per second from 1 s.
    t.Dense(3, 2, 10.0f, 1.0f, { 0, 100, 1, 200, 3, 400 });
    ASSERT_EQ(nullptr, ValidateClip(t.clip));
    struct Case { float time; float curve0; float curve1; };
    // The frame position is (time - 1) * 10. 1.05 gives 0.5, half way from 0 to 1; 1.15 gives 1.5,
    // half way from 1 to 3; 5.0 clamps to the last frame. 0.95 gives -0.5 and extends the first
    // segment backwards, while 0.5 lies five frames early and yields the first frame unchanged.
    const Case cases[] = { { 1.05f, 0.5f, 150.0f }, { 1.15f, 2.0f, 300.0f }, { 5.0f, 3.0f, 400.0f }, { 0.95f, -0.5f, 50.0f }, { 0.5f, 0.0f, 100.0f } };
    for (const Case& c : cases)
    {
        EvaluateClip(t.clip, c.time, *t.memory, *t.output);
        EXPECT_NEAR(c.curve0, t.Value(0), 1e-4f) << c.time;
        // Curve 1 runs in the hundreds, which scales up the rounding of the frame position, hence
        // the wider tolerance.
        EXPECT_NEAR(c.curve1, t.Value(1), 1e-2f) << c.time;
        EXPECT_NEAR(c.curve1, EvaluateClipAtIndex(t.clip, c.time, *t.memory, 1), 1e-2f) << c.time;
    }
    TestClip one;
    one.Dense(1, 1, 30.0f, 0.0f, { 7 });
    for (float time : { -5.0f, 0.0f, 0.4f, 9.0f })
    {
        EvaluateClip(one.clip, time, *one.memory, *one.output);
        EXPECT_EQ(7.0f, one.Value(0)) << time;
    }
    // No frames: nothing is read or written.
    TestClip none;
    none.Dense(0, 1, 30.0f, 0.0f, {});
    EXPECT_EQ(nullptr, ValidateClip(none.clip));
    // A value other than 0 is put in first so that a stray write of 0 would show.
    none.output->m_Values->SetFloat(0, 5.0f);
    EvaluateClip(none.clip, 0.5f, *none.memory, *none.output);
    EXPECT_EQ(5.0f, none.Value(0));
}

TEST(ClipCurves, TheCheckRefusesSamplesThatAreNotFramesTimesCurvesAndUnboundCurves)
{
    TestClip t;
    t.Dense(3, 2, 10.0f, 0.0f, { 0, 1, 2, 3, 4 });
    EXPECT_NE(nullptr, ValidateClip(t.clip));
    TestClip negative;
    // -1 * 0 equals the 0 samples given, so comparing the product alone would accept this clip;
    // the sign has to be checked too.
    negative.Dense(-1, 0, 10.0f, 0.0f, {});
    EXPECT_NE(nullptr, ValidateClip(negative.clip));
    TestClip unbound;
    unbound.Dense(1, 2, 10.0f, 0.0f, { 1, 2 });
    unbound.clip.m_Binding.Set(nullptr);
    EXPECT_NE(nullptr, ValidateClip(unbound.clip));
    // A dense clip whose unplayed stream claims curves the binding has no slot for.
    TestClip claimed;
    claimed.Dense(1, 2, 10.0f, 0.0f, { 1, 2 });
    claimed.clip.m_StreamedClip.curveCount = 1u << 30;
    EXPECT_NE(nullptr, ValidateClip(claimed.clip));
    claimed.clip.m_StreamedClip.curveCount = 2;
    EXPECT_EQ(nullptr, ValidateClip(claimed.clip));
}

TEST(ClipCurves, RecordsMadeAndFreedThroughTheirAllocator)
{
    TestClip t;
    t.Dense(1, 3, 10.0f, 0.0f, { 1, 2, 3 });
    ASSERT_NE(nullptr, t.memory);
    EXPECT_EQ(3u, t.memory->m_BindingCount);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(-1, t.memory->m_Bindings[i]);
    // Moves the failure point through both create calls. The results go to the destroy functions
    // untested, so those must cope with what a failed create returns.
    for (int failAt = 1; failAt <= 6; ++failAt)
    {
        TestAllocator failing(failAt);
        ClipMemory* memory = CreateClipMemory(t.clip, failing);
        ClipOutput* output = CreateClipOutput(t.clip, failing);
        DestroyClipMemory(memory, failing);
        DestroyClipOutput(output, failing);
        EXPECT_EQ(0u, failing.GetLiveBlocks()) << failAt;
    }
}

TEST(FloatDamper, MovesTowardsTheTargetByItsDampTime)
{
    struct Case { float damp; float value; float target; float delta; float result; };
    // Damp 1 and delta 1 cover half the way from 0 to 10, and delta -1 does the same, so its sign
    // does not count. A damp time of 0 or below jumps to the target.
    const Case cases[] = { { 1.0f, 0.0f, 10.0f, 1.0f, 5.0f }, { 1.0f, 0.0f, 10.0f, -1.0f, 5.0f }, { 0.0f, 2.0f, 10.0f, 0.1f, 10.0f },
        { -1.0f, 2.0f, 3.0f, 0.5f, 3.0f }, { 3.0f, 4.0f, 4.0f, 0.5f, 4.0f } };
    for (const Case& c : cases)
    {
        FloatDamper damper;
        damper.m_DampTime = c.damp;
        damper.m_Value = c.value;
        damper.Evaluate(c.target, c.delta);
        EXPECT_FLOAT_EQ(c.result, damper.m_Value);
        EXPECT_EQ(c.damp, damper.m_DampTime);
    }
}
