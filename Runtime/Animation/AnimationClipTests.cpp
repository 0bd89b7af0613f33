/*
 * Tests the clip's editing, time range, event order, storage and reports to its states. An
 * AnimationState initialised with a clip serves as the listener: its dirty mask, length and flags
 * show whether a change got through. Storage is tested by writing a clip, reading it into a second
 * one and comparing fields, and for the uncompressed clip also the bytes of a second write.
 */
#include <cmath>
#include <limits>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"

using namespace AnimationTests;

namespace
{
    class AnimationClips : public AnimationFixture {};
}

TEST_F(AnimationClips, SetCurveChangesTheRightListAndReportsWhatItRefuses)
{
    // One SetCurve call and its outcome: message is the expected error text or null, reported
    // tells whether the state must be marked for a rebuild, and the sizes are the list totals
    // after the call.
    struct Case
    {
        int classID;
        const char* attribute;
        bool withCurve;
        const char* message;
        bool reported;
        size_t rotations, positions, floats;
    };
    // The rows run in order on one clip, so each total carries over from the rows before it and
    // moving a row changes the later ones. For instance, "localRotation.w" keeps the rotation
    // total at 1, because it merges into the record that "m_LocalRotation.x" made. A refused
    // component such as "m_LocalRotation.q" still counts as reported, while refused or pointless
    // removals do not.
    const Case cases[] = {
        { 4, "m_LocalRotation.x", true, nullptr, true, 1, 0, 0 },
        { 4, "localRotation.w", true, nullptr, true, 1, 0, 0 },
        { 4, "m_LocalRotation.q", true, "Can't assign curve because m_LocalRotation.q is not a valid Transform property.", true, 1, 0, 0 },
        { 4, "m_LocalRotation.x", false, "Can't remove individual animation rotation curve m_LocalRotation.x you must remove the entire animation curve with m_LocalRotation.", false, 1, 0, 0 },
        { 4, "m_LocalPosition.y", false, "Can't remove individual position animation curve m_LocalPosition.y you must remove the entire animation curve with m_LocalPosition.", false, 1, 0, 0 },
        { 4, "localScale.z", false, "Can't remove individual scale animation curve localScale.z you must remove the entire animation curve with m_LocalScale.", false, 1, 0, 0 },
        { -1, "m_Intensity", true, "Can't assign curve because the type does not inherit from Component.", false, 1, 0, 0 },
        { 4, "m_LocalPosition.z", true, nullptr, true, 1, 1, 0 },
        { 23, "m_Enabled", false, nullptr, false, 1, 1, 0 },
        { 23, "m_Enabled", true, nullptr, true, 1, 1, 1 },
        { 4, "m_Other", true, nullptr, true, 1, 1, 2 },
        { 4, "m_LocalRotation", false, nullptr, true, 0, 1, 2 },
        { 23, "m_Enabled", false, nullptr, true, 0, 1, 1 },
    };
    AnimationClip& clip = NewClip("Edited");
    AnimationState state;
    state.Init(EngineString("Edited"), &clip, 0, 0, false);
    const AnimationCurve curve = Line(0, 0, 1, 1);
    for (const Case& c : cases)
    {
        // Cleared for each row, so the mask shows only what this call did.
        state.ClearDirtyMask();
        TransferLogCapture log;
        clip.SetCurve(EngineString("Child"), c.classID, PPtr<MonoScript>(), EngineString(c.attribute), c.withCurve ? &curve : nullptr);
        const std::string text = log.Text();
        if (c.message != nullptr)
            EXPECT_NE(std::string::npos, text.find(c.message)) << c.attribute << ": " << text;
        else
            EXPECT_EQ(std::string::npos, text.find("Can't")) << c.attribute << ": " << text;
        // A reported change must set exactly the rebuild flag, and an unreported one must not.
        EXPECT_EQ(c.reported, state.GetDirtyMask() == AnimationState::kRebuildCurves) << c.attribute;
        EXPECT_EQ(c.rotations, clip.GetRotationCurves().size()) << c.attribute;
        EXPECT_EQ(c.positions, clip.GetPositionCurves().size()) << c.attribute;
        EXPECT_EQ(c.floats, clip.GetFloatCurves().size()) << c.attribute;
    }
}

TEST_F(AnimationClips, TheRangeCoversKeysAndEventsAndIsNeverEmpty)
{
    const float inf = std::numeric_limits<float>::infinity();
    AnimationClip& empty = NewClip("Empty");
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), empty.GetRange());

    AnimationClip& oneEvent = NewClip("One Event");
    AnimationEvent event;
    event.time = 2.5f;
    oneEvent.AddEvent(event);
    // A single event makes a range of zero length, not the default (0, 1).
    EXPECT_EQ(std::make_pair(2.5f, 2.5f), oneEvent.GetRange());

    AnimationClip& both = NewClip("Both");
    const AnimationCurve curve = Line(0.5f, 0, 2, 1);
    both.SetCurve(EngineString(""), 23, PPtr<MonoScript>(), EngineString("m_Enabled"), &curve);
    // This call fills the cache, so the next check also proves that AddEvent drops it: a kept
    // value would still end at 2.
    EXPECT_EQ(std::make_pair(0.5f, 2.0f), both.GetRange());
    event.time = 3;
    both.AddEvent(event);
    EXPECT_EQ(std::make_pair(0.5f, 3.0f), both.GetRange());
    EXPECT_NE(inf, both.GetRange().second);

    // A state of a clip of zero length wraps to its start and reads 0 as normalized values.
    AnimationState state;
    state.Init(EngineString("One Event"), &oneEvent, 0, kScriptingWrapLoop, false);
    // The range is (2.5, 2.5), so looping over a length of 0 has to give 2.5 for any time.
    state.SetTime(7.25);
    EXPECT_EQ(2.5f, state.GetWrappedTime());
    state.Init(EngineString("Empty"), &NewClip("Zero"), 0, kScriptingWrapLoop, false);
    AnimationClip& zero = NewClip("At Zero");
    event.time = 0;
    // An event at 0 gives the range (0, 0), where normalizing by the length would divide by zero;
    // the checks below expect 0 rather than NaN.
    zero.AddEvent(event);
    state.Init(EngineString("At Zero"), &zero, 0, kScriptingWrapPingPong, false);
    state.SetTime(3);
    EXPECT_EQ(0.0f, state.GetWrappedTime());
    EXPECT_EQ(0.0f, state.GetNormalizedTime());
    EXPECT_EQ(0.0f, state.GetNormalizedSpeed());
    EXPECT_FALSE(std::isnan(state.GetWrappedTime()));
}

TEST_F(AnimationClips, AnEventGoesBeforeTheEventsOfItsTime)
{
    AnimationClip& clip = NewClip("Events");
    const char* names[] = { "first at 1", "second at 1", "at 0.5", "at 2" };
    const float times[] = { 1, 1, 0.5f, 2 };
    for (int i = 0; i < 4; ++i)
    {
        AnimationEvent event;
        event.time = times[i];
        event.functionName = names[i];
        // The second event at 1 goes in front of the first, 0.5 then goes to the front and 2 to
        // the end, which gives the order below.
        clip.AddEvent(event);
    }
    const char* order[] = { "at 0.5", "second at 1", "first at 1", "at 2" };
    ASSERT_EQ(4u, clip.GetEvents().size());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], clip.GetEvents()[size_t(i)].functionName);
}

TEST_F(AnimationClips, AStoredClipReadsAndWritesBackByteForByte)
{
    AnimationClip& clip = NewClip("Stored", kScriptingWrapPingPong);
    clip.SetSampleRate(30);
    clip.SetAnimationType(AnimationClip::kLegacyClip);
    clip.SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(0.5f, 0.25f, 0.125f)));
    const AnimationCurve curve = Line(0, 1, 2, 3);
    // The two rotation components merge into one record, so four calls leave one record in each of
    // the three transform lists.
    for (const char* attribute : { "m_LocalRotation.x", "m_LocalRotation.w", "m_LocalPosition.y", "m_LocalScale.z" })
        clip.SetCurve(EngineString("Arm/Hand"), 4, PPtr<MonoScript>(), EngineString(attribute), &curve);
    clip.SetCurve(EngineString(""), 108, PPtr<MonoScript>(), EngineString("m_Intensity"), &curve);
    AnimationEvent event;
    event.time = 0.75f;
    event.functionName = "Step";
    event.data = "left";
    event.floatParameter = 1.5f;
    event.intParameter = -3;
    event.messageOptions = 1;
    clip.AddEvent(event);
    const dynamic_array<uint8_t> stored = Write(clip);

    AnimationClip& back = NewClip("");
    // AwakeAfterLoad is not called, so the values checked below, the range included, come from
    // Transfer alone.
    Read(back, stored);
    EXPECT_STREQ("Stored", back.GetName());
    EXPECT_EQ(30.0f, back.GetSampleRate());
    EXPECT_EQ(kScriptingWrapPingPong, back.GetWrapMode());
    ASSERT_EQ(1u, back.GetRotationCurves().size());
    EXPECT_EQ("Arm/Hand", back.GetRotationCurves()[0].path);
    EXPECT_EQ(1u, back.GetScaleCurves().size());
    ASSERT_EQ(1u, back.GetFloatCurves().size());
    EXPECT_EQ(108, back.GetFloatCurves()[0].classID);
    EXPECT_EQ("m_Intensity", back.GetFloatCurves()[0].attribute);
    ASSERT_EQ(1u, back.GetEvents().size());
    EXPECT_EQ("left", back.GetEvents()[0].data);
    EXPECT_EQ(-3, back.GetEvents()[0].intParameter);
    // The curves run from 0 to 2 and the event at 0.75 lies inside, so it does not widen the
    // range.
    EXPECT_EQ(std::make_pair(0.0f, 2.0f), back.GetRange());
    const dynamic_array<uint8_t> again = Write(back);
    // The sizes must match first, or memcmp could read past the end of the shorter array.
    ASSERT_EQ(stored.size(), again.size());
    EXPECT_EQ(0, memcmp(stored.data(), again.data(), stored.size()));

    TypeTree tree;
    GenerateTypeTree(clip, tree, 0);
    // The stored fields in the order Transfer visits them, with the name first from the base
    // class. Adding or moving a field there has to be matched here.
    const char* names[] = { "m_Name", "m_AnimationType", "m_Compressed", "m_RotationCurves", "m_CompressedRotationCurves", "m_PositionCurves", "m_ScaleCurves",
        "m_FloatCurves", "m_SampleRate", "m_WrapMode", "m_Bounds", "m_MuscleClipSize", "m_MuscleClip", "m_Events" };
    // Equal counts keep the loop below from running past the end of names.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
    EXPECT_EQ(3, tree.m_Version);
}

TEST_F(AnimationClips, StatesHearOfChangesAndLoseTheClipWhenItDies)
{
    AnimationClip& clip = MovingClip("Short", "", 0, 0, 1, 1);
    AnimationState state;
    state.Init(EngineString("Short"), &clip, 0, 0, false);
    EXPECT_EQ(1.0f, state.GetLength());
    AnimationEvent event;
    event.time = 4;
    clip.AddEvent(event);
    // The length grows from 1 to 4 only if the state was told and then got a freshly worked out
    // range.
    EXPECT_EQ(4.0f, state.GetLength());
    EXPECT_TRUE(state.HasFlag(AnimationState::kHasEvents));
    // Takes the clip off the fixture's list before it is destroyed by hand, so it is not destroyed
    // again later. The clip must be the last object made, since pop_back drops only that one.
    m_Made.pop_back();
    DestroySingleObject(&clip);
    // The clip's destructor passes a null clip with its state list, which is what makes the state
    // let go.
    EXPECT_EQ(nullptr, state.GetClip());
    EXPECT_FALSE(state.HasFlag(AnimationState::kHasEvents));
}

// A compressed clip keeps its rotation curves only in the compressed list; the first curve
// with a key before 0 is reported once per write, with the clip as context.
TEST_F(AnimationClips, CompressedClipsStoreTheirRotationCurvesCompressed)
{
    AnimationClip& clip = NewClip("Packed");
    const AnimationCurve early = Line(-0.5f, 0, 1, 1);
    const AnimationCurve later = Line(0, 0.5f, 2, 0.5f); // the unit quaternion (0.5, 0.5, 0.5, 0.5)
    for (const char* attribute : { "m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w" })
    {
        // The order of these calls fixes the record order used below: "Early" is 0, "Also Early" 1
        // and "Later" 2.
        clip.SetCurve(EngineString("Early"), 4, PPtr<MonoScript>(), EngineString(attribute), &early);
        clip.SetCurve(EngineString("Also Early"), 4, PPtr<MonoScript>(), EngineString(attribute), &early);
        clip.SetCurve(EngineString("Later"), 4, PPtr<MonoScript>(), EngineString(attribute), &later);
    }
    clip.SetCurve(EngineString("Later"), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &early);
    // Written before compression is switched on, as the size to compare with.
    const dynamic_array<uint8_t> plain = Write(clip);
    clip.SetCompressed(true);
    TransferLogCapture log;
    const dynamic_array<uint8_t> packed = Write(clip);
    const std::string message = "Animation Clip Packed contains negative time keys. This may cause your animation to look wrong, as "
                                "negative time keys are not supported in compressed animation clips!";
    // Two rotation curves start at -0.5, yet one write logs a single message.
    EXPECT_EQ(1, log.Count(message)) << "once per write: " << log.Text();
    EXPECT_LT(packed.size(), plain.size());
    ASSERT_EQ(3u, clip.GetRotationCurves().size()) << "writing leaves the clip's own curves alone";

    AnimationClip& back = NewClip("");
    Read(back, packed);
    EXPECT_TRUE(back.GetCompressed());
    ASSERT_EQ(3u, back.GetRotationCurves().size());
    EXPECT_EQ("Also Early", back.GetRotationCurves()[1].path);
    const AnimationCurveQuat& shifted = back.GetRotationCurves()[0].curve;
    ASSERT_EQ(2, shifted.GetKeyCount());
    EXPECT_EQ(0.0f, shifted.GetKey(0).time) << "negative times come back from 0";
    // The keys at -0.5 and 1 lie 1.5 apart; that distance is kept when the first moves to 0.
    EXPECT_EQ(1.5f, shifted.GetKey(1).time);
    const AnimationCurveQuat& kept = back.GetRotationCurves()[2].curve;
    // This curve starts at 0, so its times come back unmoved.
    EXPECT_EQ(2.0f, kept.GetKey(1).time);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(0.5f, kept.GetKey(1).value[c], 0.004f) << c;
    ASSERT_EQ(1u, back.GetPositionCurves().size());
    EXPECT_EQ(-0.5f, back.GetPositionCurves()[0].curve.GetKey(0).time) << "position curves are never compressed";
}
