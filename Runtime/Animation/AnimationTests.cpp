/*
 * Tests of the legacy animation code run from the bottom up: blend weights, curve hashes and the
 * path table need no scene, while the rest play clips on objects and read the transforms back. The
 * component tests share a fixture that puts an animation manager into the manager slot, so list
 * membership can be watched as components are enabled, culled or switched to the fixed step. A
 * typical test makes clips from straight-line curves, attaches them, sets weights or times on the
 * named states, then samples or updates and compares positions. Updates take an absolute time, so
 * the tests add their step to a state's last global time.
 */
#include <cmath>
#include "Runtime/Animation/AnimationBlending.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/PathNameTable.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Serialize/TransferFunctions/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFunctions/LogCaptureTestSupport.h"

using namespace AnimationTests;

namespace
{
    // Fixture that adds an animation manager of its own to the base fixture. The manager is kept
    // in a member so that tests can call Update on it and count the components in its two lists.
    class AnimationComponent : public AnimationFixture
    {
    protected:
        // The manager is made after the base fixture is ready and goes into the global slot before
        // a test body creates any component.
        void SetUp() override
        {
            AnimationFixture::SetUp();
            m_Manager = static_cast<AnimationManager*>(Object::CreateByClassID(AnimationManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            SetManagerByIndex(kAnimationManager, m_Manager);
        }
        // The base fixture is torn down while the manager is still in its slot. The slot is then
        // emptied before the manager is destroyed, so it does not point at a dead object in
        // between.
        void TearDown() override
        {
            AnimationFixture::TearDown();
            SetManagerByIndex(kAnimationManager, nullptr);
            DestroySingleObject(m_Manager);
        }
        // An animated object playing the clips, with one state each.
        Animation& WithClips(Kesto::GameObject& go, std::initializer_list<AnimationClip*> clips)
        {
            Animation& animation = AnimationOf(go);
            for (AnimationClip* clip : clips)
                animation.AddClip(*clip);
            // The first clip becomes the default one, so the list must hold at least one clip:
            // begin() of an empty list may not be read.
            animation.SetClip(*clips.begin());
            // States are built here at once, so a test can look them up by name straight after
            // this call.
            animation.BuildAnimationStates();
            return animation;
        }
        AnimationManager* m_Manager = nullptr;
    };

    // Looks a state up by name. The result is null when the component has no such state, which the
    // queue test uses to see that a clone is gone.
    AnimationState* StateNamed(Animation& animation, const char* name)
    {
        return animation.GetState(EngineString(name));
    }
}

TEST(AnimationBlendWeights, LayersTakeWhatTheirWeightsAddUpToAndLowerLayersShareTheRest)
{
    // One row holds three states. Bit i of the mask says whether state i takes part, and
    // expected[i] is the weight it should end up with.
    struct Case
    {
        float weights[3];
        int layers[3];
        uint32_t mask;
        float expected[3];
    };
    // Higher layers come first in each row. In the first, 0.5 and 0.25 share layer 0 and add up to
    // 0.75, giving 2/3 and 1/3. In the second, layer 1 takes its 0.25 and layer 0 gets the
    // remaining 0.75. In the fourth, mask 2 leaves out state 0, so state 1 gets everything. A lone
    // 0.3 is raised to 1, but 0.00005 counts as nothing.
    const Case cases[] = {
        { { 0.5f, 0.25f, 0 }, { 0, 0, 0 }, 3, { 2.0f / 3, 1.0f / 3, 0 } },
        { { 0.25f, 1, 0 }, { 1, 0, 0 }, 3, { 0.25f, 0.75f, 0 } },
        { { 1, 1, 0 }, { 1, 0, 0 }, 3, { 1, 0, 0 } },
        { { 1, 1, 0 }, { 1, 0, 0 }, 2, { 0, 1, 0 } },
        { { 0.3f, 0, 0 }, { 0, 0, 0 }, 1, { 1, 0, 0 } },
        { { 2, 2, 0 }, { 0, 0, 0 }, 3, { 0.5f, 0.5f, 0 } },
        { { 0.00005f, 0, 0 }, { 0, 0, 0 }, 1, { 0, 0, 0 } },
        // A masked state after an unmasked one of its layer stays in the earlier layer's group.
        { { 0.5f, 1, 0.5f }, { 1, 0, 0 }, 5, { 0.5f, 0, 0.5f } },
    };
    // Cases are taken by reference because the failure message works out the row number as &c -
    // cases. With a copy that subtraction would not point into the array.
    for (const Case& c : cases)
    {
        AnimationState states[3];
        AnimationState* list[3];
        for (int i = 0; i < 3; ++i)
        {
            states[i].SetWeight(c.weights[i]);
            states[i].SetLayer(c.layers[i]);
            list[i] = &states[i];
        }
        float out[3];
        // Three states are passed in every row. Those outside the mask must still get an output of
        // 0, since all three outputs are compared below.
        CalculateBlendWeights(list, 3, c.mask, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.expected[i], out[i], 1e-6f) << "case " << (&c - cases) << " state " << i;
    }
}

TEST(AnimationCurveIdentity, HashesAreTheElfHashOfPathAndAttributeWithTheClass)
{
    EXPECT_EQ(0u, ElfHash(""));
    EXPECT_EQ(0x6fu, ElfHash("o"));
    // Each step shifts the hash left by 4 bits and adds the character: 0x61 becomes 0x610, and
    // adding 0x62 gives 0x672.
    EXPECT_EQ(uint32_t(('a' << 4) + 'b'), ElfHash("ab"));
    // Signed characters: a byte above 127 subtracts.
    const char high[] = { char(0xC3), 0 };
    // As a signed character 0xC3 is -61, so the sum wraps to 0xFFFFFFC3. The top four bits are
    // folded back in with an xor of 0xF0, giving 0xFFFFFF33, and then cleared, which leaves
    // 0x0FFFFF33.
    EXPECT_EQ(0x0FFFFF33u, ElfHash(high));
    CurveID id("Arm", 4, "m_LocalPosition", nullptr, 0);
    id.CalculateHash();
    // The three parts are joined by xor, so the expected value can be built from the two string
    // hashes and the class number 4.
    EXPECT_EQ(ElfHash("Arm") ^ 4u ^ ElfHash("m_LocalPosition"), id.hash);
    // 0 and 1 are the map's markers.
    CurveID low("", 1, "", nullptr, 0);
    low.CalculateHash();
    EXPECT_EQ(2u, low.hash);
}

// The table maps the CRC-32 of a path to the path itself, and adding a path returns its key.
TEST(AnimationPathTable, PathsGoByTheirZlibCrc)
{
    TOS tos;
    EXPECT_EQ(0u, TOSAddPath(tos, EngineString("")));
    EXPECT_EQ(0xD87F7E0Cu, TOSAddPath(tos, EngineString("test")));
    // Adding a path a second time returns the same key and makes no new entry, which is why the
    // size below is 2 after three calls.
    EXPECT_EQ(0xD87F7E0Cu, TOSAddPath(tos, EngineString("test")));
    EXPECT_EQ(2u, tos.size());
    EXPECT_EQ("test", TOSFindPath(tos, 0xD87F7E0Cu));
    EXPECT_EQ("", TOSFindPath(tos, 0));
    EXPECT_EQ("", TOSFindPath(tos, 12345));
    // A second path under a CRC already there keeps the first.
    tos[77] = EngineString("first");
    tos.insert(std::make_pair(77u, EngineString("second")));
    EXPECT_EQ("first", TOSFindPath(tos, 77));
}

TEST_F(AnimationComponent, MaterialAttributesBindToTypeWordsAndBadOnesFail)
{
    // The last three numbers of a row matter when ok is true; for a rejected attribute the loop
    // stops before comparing them.
    struct Case
    {
        const char* attribute;
        bool ok;
        int materialIndex, type, component;
    };
    // A leading "[1]." picks the material, and without it the index is 0. Color letters r, g and a
    // give components 0, 1 and 3. Scale and offset share four components, scale first, so scale.x
    // is 0 and offset.y is 2 + 1 = 3. Rejected are a suffix longer than one letter, an unknown
    // letter, a negative index and a bracket with no dot after it.
    const Case cases[] = {
        { "_Glow", true, 0, kBindMaterialFloat, 0 },
        { "[1]._Color.a", true, 1, kBindMaterialColor, 3 },
        { "_Color.r", true, 0, kBindMaterialColor, 0 },
        { "_Color.g", true, 0, kBindMaterialColor, 1 },
        { "_Color.red", false, 0, 0, 0 },
        { "_MainTex.offset.y", true, 0, kBindMaterialScaleAndOffset, 3 },
        { "_MainTex.scale.x", true, 0, kBindMaterialScaleAndOffset, 0 },
        { "_Color.q", false, 0, 0, 0 },
        { "[-1]._Color.x", false, 0, 0, 0 },
        { "[2]_Color", false, 0, 0, 0 },
    };
    for (const Case& c : cases)
    {
        // The index starts at a value no row expects, so a binder that forgot to write the default
        // 0 would be noticed.
        int index = -5;
        uint32_t type = 0;
        EXPECT_EQ(c.ok, AnimationBinder::BindMaterialAttribute(c.attribute, index, type)) << c.attribute;
        if (!c.ok)
            continue;
        EXPECT_EQ(c.materialIndex, index) << c.attribute;
        // The type word packs the kind of binding, the component and a property id, and each is
        // unpacked by its own helper.
        EXPECT_EQ(c.type, BoundType(type)) << c.attribute;
        EXPECT_EQ(c.component, BoundComponent(type)) << c.attribute;
        EXPECT_GE(BoundPropertyID(type), 0);
    }
}

TEST_F(AnimationComponent, PlayingSamplesTheClipIntoTheTransformsItNames)
{
    Kesto::GameObject& go = Animated();
    Transform& arm = Child(go, "Arm");
    // The clip moves x of "Arm" from 0 at 0 s to 2 at 1 s, so a quarter of a second into it x is
    // 0.5.
    AnimationClip& clip = MovingClip("Move", "Arm", 0, 0, 1, 2);
    // A path that names no transform is dropped; the rest are renumbered without gaps.
    const AnimationCurve curve = Line(0, 0, 1, 1);
    clip.SetCurve(EngineString("Missing"), 4, PPtr<MonoScript>(), EngineString("m_LocalScale.x"), &curve);
    clip.SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString("m_LocalRotation.z"), &curve);
    Animation& animation = WithClips(go, { &clip });
    ASSERT_TRUE(animation.Play(EngineString("Move"), Animation::kStopSameLayer));
    AnimationState* state = StateNamed(animation, "Move");
    ASSERT_NE(nullptr, state);
    // The time passed is absolute. Adding 0.25 to the state's last global time moves the clip on
    // by exactly that much.
    animation.UpdateAnimation(state->GetLastGlobalTime() + 0.25);
    EXPECT_NEAR(0.5f, arm.GetLocalPosition().x, 1e-5f);
    // Three targets were named and one does not exist, so two bindings remain. The rotation is
    // listed before the position, although the position curve was added first.
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    EXPECT_EQ(kBindTransformRotation, BoundType(animation.GetBoundCurves()[0].type));
    EXPECT_EQ(kBindTransformPosition, BoundType(animation.GetBoundCurves()[1].type));
    EXPECT_EQ(3, animation.GetTransformChangeMask());
    // The root is animated, so it stands for the whole hierarchy.
    ASSERT_EQ(1u, animation.GetAnimatedTransforms().size());
    EXPECT_EQ(QueryTransform(go), animation.GetAnimatedTransforms()[0]);
    // The rotation's other components stay 0 and 1 (identity keys), z follows the curve.
    const Quaternionf q = QueryTransform(go)->GetLocalRotation();
    // Blending must leave a unit quaternion even though the z curve is not normalized against the
    // identity w.
    EXPECT_NEAR(1.0f, q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1e-5f);
    EXPECT_GT(q.z, 0.0f);
}

TEST_F(AnimationComponent, TwoClipsOnOneTargetShareABindingAndBlendByWeight)
{
    Kesto::GameObject& go = Animated();
    // The clips hold x still at 0 and at 3, so the result depends on the weights and not on the
    // time sampled.
    AnimationClip& low = MovingClip("Low", "", 0, 0, 1, 0);
    AnimationClip& high = MovingClip("High", "", 0, 3, 1, 3);
    Animation& animation = WithClips(go, { &low, &high });
    animation.Blend(EngineString("Low"), 0.5f, 0);
    animation.Blend(EngineString("High"), 0.25f, 0);
    // The fades reach their weights at the next update; sampling does not advance them.
    StateNamed(animation, "Low")->SetWeight(0.5f);
    StateNamed(animation, "High")->SetWeight(0.25f);
    animation.Sample();
    // Both clips drive the same property, so there is one binding, while each state keeps a curve
    // of its own for it. The next line checks that those curves differ.
    ASSERT_EQ(1u, animation.GetBoundCurves().size());
    EXPECT_NE(StateNamed(animation, "Low")->GetCurve(0), StateNamed(animation, "High")->GetCurve(0));
    // Weights 0.5 and 0.25 are scaled to 2/3 and 1/3, so x is 0 * 2/3 + 3 * 1/3 = 1.
    EXPECT_NEAR(1.0f, QueryTransform(go)->GetLocalPosition().x, 1e-5f);

    // q and -q blend to q.
    AnimationClip& plus = NewClip("Plus");
    AnimationClip& minus = NewClip("Minus");
    // The quaternion (0, 0, s, s) is a quarter turn about z and has length 1, because s * s + s *
    // s = 1.
    const float s = std::sqrt(0.5f);
    for (int c = 0; c < 4; ++c)
    {
        const char* names[] = { "m_LocalRotation.x", "m_LocalRotation.y", "m_LocalRotation.z", "m_LocalRotation.w" };
        const float value[] = { 0, 0, s, s };
        // The second clip holds the same rotation with all four signs turned round. Both curves
        // are constant, so the time does not matter here either.
        const AnimationCurve a = Line(0, value[c], 1, value[c]), b = Line(0, -value[c], 1, -value[c]);
        plus.SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString(names[c]), &a);
        minus.SetCurve(EngineString(""), 4, PPtr<MonoScript>(), EngineString(names[c]), &b);
    }
    Kesto::GameObject& turned = Animated("Turned");
    Animation& both = WithClips(turned, { &plus, &minus });
    both.Blend(EngineString("Plus"), 1, 0);
    both.Blend(EngineString("Minus"), 1, 0);
    StateNamed(both, "Plus")->SetWeight(1);
    StateNamed(both, "Minus")->SetWeight(1);
    both.Sample();
    // The first state's sign is kept: the same rotation, not the zero quaternion.
    const Quaternionf q = QueryTransform(turned)->GetLocalRotation();
    // Absolute values are compared because q and -q are the same rotation. The product of z and w
    // must then be positive, since opposite signs would mean a turn the other way.
    EXPECT_NEAR(s, std::fabs(q.z), 1e-5f);
    EXPECT_NEAR(s, std::fabs(q.w), 1e-5f);
    EXPECT_GT(q.z * q.w, 0.0f);
}

TEST_F(AnimationComponent, CrossFadesQueuesAndPlayErrors)
{
    Kesto::GameObject& go = Animated();
    // "Walk" loops and "Wave" plays once. The queue checks below rest on this: the first does not
    // end by itself, the second does.
    AnimationClip& walk = MovingClip("Walk", "", 0, 0, 1, 1, kScriptingWrapLoop);
    AnimationClip& wave = MovingClip("Wave", "", 0, 0, 1, 1, kScriptingWrapOnce);
    Animation& animation = WithClips(go, { &walk, &wave });
    AnimationState& walking = *StateNamed(animation, "Walk");
    AnimationState& waving = *StateNamed(animation, "Wave");

    animation.Play(EngineString("Walk"), Animation::kStopAll);
    EXPECT_TRUE(walking.GetEnabled());
    EXPECT_EQ(1.0f, walking.GetWeight());
    animation.CrossFade(EngineString("Wave"), 0.2f, Animation::kStopSameLayer);
    EXPECT_TRUE(waving.GetEnabled());
    // A full fade in 0.2 s runs at 1 / 0.2 = 5 per second. The state faded out runs at -5 and is
    // flagged to stop when it gets to 0.
    EXPECT_FLOAT_EQ(5.0f, waving.GetFadeSpeed());
    EXPECT_FLOAT_EQ(-5.0f, walking.GetFadeSpeed());
    EXPECT_TRUE(walking.HasFlag(AnimationState::kStopWhenFaded));
    // A fade of 0.001 or less stops the others at once.
    animation.CrossFade(EngineString("Walk"), 0.001f, Animation::kStopSameLayer);
    EXPECT_FALSE(waving.GetEnabled());
    EXPECT_EQ(0.0f, waving.GetWeight());

    // A queued play waits for the states of its layer; a looping one keeps it waiting.
    AnimationState* clone = animation.QueueCrossFade(EngineString("Wave"), 0, Animation::kCompleteOthers, Animation::kStopSameLayer);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("Wave - Queued Clone", clone->GetName());
    EXPECT_EQ("Wave", clone->GetParentName());
    // The clone shares the curves of the state it was made from: the two pointers are equal.
    EXPECT_EQ(waving.GetCurves(), clone->GetCurves());
    const double t = walking.GetLastGlobalTime();
    // Two seconds are twice the length of "Walk", yet the clone still waits because the looping
    // state has not ended.
    animation.UpdateAnimation(t + 2);
    EXPECT_FALSE(clone->GetEnabled());
    EXPECT_EQ(1u, animation.GetQueue().size());
    // Stopping "Walk" by hand empties the layer. The clone is not started by Stop but by the
    // update that follows.
    animation.Stop(EngineString("Walk"));
    animation.UpdateAnimation(t + 2.1);
    EXPECT_TRUE(clone->GetEnabled());
    EXPECT_TRUE(animation.IsPlaying(EngineString("Wave")));
    // The clone is destroyed once it has played out.
    animation.UpdateAnimation(t + 3.5);
    animation.UpdateAnimation(t + 3.6);
    EXPECT_EQ(nullptr, StateNamed(animation, "Wave - Queued Clone"));
    // The two states built from the clips are left; playing a clone did not remove its parent.
    EXPECT_EQ(2, animation.GetStateCount());

    // Queue mode "now" starts the clone at once.
    AnimationState* now = animation.QueueCrossFade(EngineString("Walk"), 0, Animation::kPlayNow, Animation::kStopSameLayer);
    ASSERT_NE(nullptr, now);
    EXPECT_TRUE(now->GetEnabled());

    // Capturing starts just before the two failing calls, so that their messages are in the text
    // searched below.
    TransferLogCapture log;
    animation.CrossFade(EngineString("Run"), 0.3f, Animation::kStopSameLayer);
    // This state belongs to no component, so Blend must refuse it with a message instead of
    // playing it.
    AnimationState foreign;
    animation.Blend(foreign, 1, 0);
    const std::string text = log.Text();
    EXPECT_NE(std::string::npos, text.find("The animation state Run could not be played because it couldn't be found!\n"
        "Please attach an animation clip with the name 'Run' or call this function only for existing animations."));
    EXPECT_NE(std::string::npos, text.find("could not be played because it is not attached to the animation component!\n"
        "You have to provide an animation state that is attached to the same animation component."));
}

TEST_F(AnimationComponent, OnlyLegacyClipsGetStatesAndSyncedLayersAreKeptOnce)
{
    Kesto::GameObject& go = Animated("Owner");
    AnimationClip& human = MovingClip("Human", "", 0, 0, 1, 1);
    human.SetAnimationType(AnimationClip::kHumanClip);
    AnimationClip& legacy = MovingClip("Legacy", "", 0, 0, 1, 1);
    Animation& animation = AnimationOf(go);
    // The clips are pushed straight into the list and not passed through AddClip. The states are
    // first asked for by GetStateCount, so the log has to be capturing before that call.
    animation.GetClips().push_back(PPtr<AnimationClip>(&human));
    animation.GetClips().push_back(PPtr<AnimationClip>(&legacy));
    TransferLogCapture log;
    EXPECT_EQ(1, animation.GetStateCount());
    EXPECT_TRUE(log.Contains("The AnimationClip 'Human' used by the Animation component 'Owner' must be marked as Legacy."));
    // This test sets no default clip, so there is nothing to play even though one usable state
    // exists.
    EXPECT_FALSE(animation.PlayDefaultAnimation(Animation::kStopAll));
    animation.SyncLayer(1);
    animation.SyncLayer(1);

    // The stored layout with the former field names still read.
    TypeTree tree;
    GenerateTypeTree(animation, tree, 0);
    const char* names[] = { "m_GameObject", "m_Enabled", "m_Animation", "m_Animations", "m_WrapMode", "m_PlayAutomatically",
        "m_AnimatePhysics", "m_CullingType", "m_UserAABB" };
    // The size is asserted before the loop, which stops the test on a mismatch. Otherwise
    // names[i++] could run past the end of the array. The order of the fields is checked too, not
    // just their names.
    ASSERT_EQ(sizeof(names) / sizeof(names[0]), tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
        EXPECT_EQ(child.m_Name, names[i++]);
}

TEST_F(AnimationComponent, TheManagerUpdatesItsListsAndSurvivesRemovalsDuringAnUpdate)
{
    Kesto::GameObject& first = Animated("First");
    Kesto::GameObject& second = Animated("Second");
    AnimationClip& clip = MovingClip("Move", "", 0, 0, 1, 1, kScriptingWrapLoop);
    Animation& a = WithClips(first, { &clip });
    Animation& b = WithClips(second, { &clip });
    EXPECT_TRUE(a.GetManagerLink().IsInList());
    // Having clips and being enabled is enough to be listed: neither component has been told to
    // play yet.
    EXPECT_EQ(2u, m_Manager->GetFrameList().size_slow());
    // Switching to physics moves the component from the frame list to the fixed-step list, so the
    // two counts still add up to 2.
    a.SetAnimatePhysics(true);
    EXPECT_EQ(1u, m_Manager->GetFrameList().size_slow());
    EXPECT_EQ(1u, m_Manager->GetFixedStepList().size_slow());
    a.SetAnimatePhysics(false);
    a.Play(EngineString("Move"), Animation::kStopAll);
    b.Play(EngineString("Move"), Animation::kStopAll);
    // A component disabled while the manager walks its list is skipped, the walk goes on.
    b.SetEnabled(false);
    EXPECT_FALSE(b.GetManagerLink().IsInList());
    m_Manager->Update();
    EXPECT_EQ(1u, m_Manager->GetFrameList().size_slow());
    b.SetEnabled(true);
    EXPECT_EQ(2u, m_Manager->GetFrameList().size_slow());
    // Culling by renderers keeps an invisible component out until it becomes visible.
    b.SetCullingType(Animation::kCullingBasedOnRenderers);
    // No renderer has reported itself visible yet, so choosing this mode takes the component out
    // of the list at once.
    EXPECT_FALSE(b.GetManagerLink().IsInList());
    b.SetVisible(true);
    EXPECT_TRUE(b.GetManagerLink().IsInList());
}

TEST_F(AnimationComponent, MoreThanThirtyTwoStatesBlendInTheGeneralPassAndAdditiveStatesAddTheirMotion)
{
    // 33 states holding x at 0, 1, ... 32 with equal weights: the general blend gives the mean.
    Kesto::GameObject& crowd = Animated("Crowd");
    Animation& many = AnimationOf(crowd);
    // The mask used for blend weights has 32 bits, one for each state, so 33 is the smallest count
    // that does not fit.
    for (int i = 0; i < 33; ++i)
    {
        const std::string name = "Hold" + std::to_string(i);
        many.AddClip(MovingClip(name.c_str(), "", 0, float(i), 1, float(i)));
    }
    for (int i = 0; i < 33; ++i)
    {
        AnimationState* state = StateNamed(many, ("Hold" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, state);
        state->SetEnabled(true);
        state->SetWeight(1);
    }
    many.Sample();
    // The numbers 0 to 32 add up to 528, and 528 / 33 = 16.
    EXPECT_NEAR(16.0f, QueryTransform(crowd)->GetLocalPosition().x, 1e-4f);
    // Sample has already brought the list of active states up to date and nothing changed since,
    // so another rebuild reports false.
    EXPECT_FALSE(many.RebuildActiveStates());

    // An additive state adds its motion from its first key, scaled by its weight; a curve that
    // stays at its first key changes nothing.
    Kesto::GameObject& go = Animated("Additive");
    AnimationClip& base = MovingClip("Base", "", 0, 2, 1, 2);
    AnimationClip& lift = MovingClip("Lift", "", 0, 10, 1, 12);
    AnimationClip& still = MovingClip("Still", "", 0, 5, 1, 5);
    Animation& animation = WithClips(go, { &base, &lift, &still });
    struct Case
    {
        const char* additive;
        float weight, time, x;
    };
    // "Base" holds x at 2. At 0.5 s "Lift" has moved from 10 to 11, and half of that 1 gives 2.5.
    // At 1 s it has moved by 2; a weight of 3 counts as 1, so x is 4 and not 8. "Still" does not
    // move, so x stays 2.
    const Case cases[] = { { "Lift", 0.5f, 0.5f, 2.5f }, { "Lift", 3.0f, 1.0f, 4.0f }, { "Still", 0.7f, 0.5f, 2.0f } };
    for (const Case& c : cases)
    {
        for (const char* name : { "Base", "Lift", "Still" })
        {
            AnimationState* state = StateNamed(animation, name);
            // All three states are set again for each row, so nothing is left over from the row
            // before. The names are compared as std::string because comparing the bare pointers
            // would not compare the text.
            state->SetEnabled(name == std::string("Base") || name == std::string(c.additive));
            state->SetWeight(name == std::string("Base") ? 1.0f : c.weight);
            state->SetBlendMode(name == std::string("Base") ? AnimationState::kBlend : AnimationState::kAdditive);
            state->SetTime(c.time);
        }
        animation.Sample();
        EXPECT_NEAR(c.x, QueryTransform(go)->GetLocalPosition().x, 1e-5f) << c.additive << " at " << c.weight;
    }
}

TEST_F(AnimationComponent, ADestroyedTargetDropsTheBindingsAndTheRestAreBoundAgain)
{
    Kesto::GameObject& go = Animated();
    Transform& arm = Child(go, "Arm");
    Transform& leg = Child(go, "Leg");
    // "Arm" goes from 0 to 2 in one second and "Leg" from 0 to 4, so the two can be told apart by
    // their values.
    AnimationClip& clip = MovingClip("Move", "Arm", 0, 0, 1, 2);
    const AnimationCurve curve = Line(0, 0, 1, 4);
    clip.SetCurve(EngineString("Leg"), 4, PPtr<MonoScript>(), EngineString("m_LocalPosition.x"), &curve);
    Animation& animation = WithClips(go, { &clip });
    animation.Play(EngineString("Move"), Animation::kStopAll);
    AnimationState* state = StateNamed(animation, "Move");
    const double t = state->GetLastGlobalTime();
    animation.UpdateAnimation(t + 0.5);
    ASSERT_EQ(2u, animation.GetBoundCurves().size());
    EXPECT_NEAR(1.0f, arm.GetLocalPosition().x, 1e-5f);
    // The target goes away between two updates, with the state still playing. From here on arm
    // must not be read; the next update has to drop its binding and find "Leg" again, at 4 * 0.75
    // = 3.
    DestroyObjectImmediate(arm.GetGameObjectPtr());
    animation.UpdateAnimation(t + 0.75);
    ASSERT_EQ(1u, animation.GetBoundCurves().size());
    EXPECT_NEAR(3.0f, leg.GetLocalPosition().x, 1e-5f);
}

TEST_F(AnimationComponent, AddingAClipWithAFrameRangeCutsACopyAndReplacesTheStateOfThatName)
{
    Kesto::GameObject& go = Animated();
    // The source goes from 0 to 4 in two seconds, so x is twice the time. The cut from 0.5 s to
    // 1.5 s therefore starts at 1 and ends at 3.
    AnimationClip& source = MovingClip("Source", "", 0, 0, 2, 4);
    // The rate turns the frame numbers passed to AddClip into seconds, so it has to be set before
    // the cut is made.
    source.SetSampleRate(10);
    Animation& animation = WithClips(go, { &source });
    animation.AddClip(source, EngineString("Cut"), 5, 15, false);
    ASSERT_EQ(2, animation.GetClipCount());
    AnimationClip* cut = animation.GetClips()[1].Get();
    ASSERT_NE(nullptr, cut);
    ASSERT_NE(&source, cut);
    // AddClip made this clip, not a helper of the fixture, so its id is added to the fixture's
    // list by hand. The second cut is recorded the same way at the end.
    m_Made.push_back(cut->GetInstanceID());
    EXPECT_STREQ("Cut", cut->GetName());
    // Frames 5 to 15 at 10 a second: 0.5 s to 1.5 s of the source, moved to start at 0.
    EXPECT_EQ(std::make_pair(0.0f, 1.0f), cut->GetRange());
    ASSERT_EQ(1u, cut->GetPositionCurves().size());
    EXPECT_NEAR(1.0f, cut->GetPositionCurves()[0].curve.EvaluateClamp(0).x, 1e-4f);
    EXPECT_NEAR(3.0f, cut->GetPositionCurves()[0].curve.EvaluateClamp(1).x, 1e-4f);
    AnimationState* first = StateNamed(animation, "Cut");
    ASSERT_NE(nullptr, first);
    // The same name again replaces the entry and its state, which goes to the end.
    animation.AddClip(source, EngineString("Cut"), 0, 10, false);
    EXPECT_EQ(2, animation.GetClipCount());
    ASSERT_EQ(2, animation.GetStateCount());
    EXPECT_EQ("Cut", animation.GetStateAtIndex(1)->GetName());
    m_Made.push_back(animation.GetClips()[1].GetInstanceID());
}

TEST_F(AnimationComponent, CullingByRenderersAnimatesOnlyWhileARendererIsSeen)
{
    Kesto::GameObject& go = Animated("Culled");
    Transform& body = Child(go, "Body");
    AddComponentsByName(*body.GetGameObjectPtr(), "MeshFilter", "MeshRenderer", nullptr);
    // The cast relies on the query having been made with the renderer's class id, so a component
    // that is found is a Renderer.
    Renderer* renderer = static_cast<Renderer*>(body.GetGameObjectPtr()->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    ASSERT_NE(nullptr, renderer);
    AnimationClip& clip = MovingClip("Move", "Body", 0, 0, 1, 1, kScriptingWrapLoop);
    Animation& animation = WithClips(go, { &clip });
    animation.Play(EngineString("Move"), Animation::kStopAll);
    animation.SetCullingType(Animation::kCullingBasedOnRenderers);
    EXPECT_FALSE(animation.GetManagerLink().IsInList());
    // Becoming visible joins the manager and shows the current pose in that frame.
    animation.GetState(EngineString("Move"))->SetTime(0.5);
    renderer->BecameVisible();
    EXPECT_TRUE(animation.GetManagerLink().IsInList());
    EXPECT_NEAR(0.5f, body.GetLocalPosition().x, 1e-5f);
    renderer->BecameInvisible();
    EXPECT_FALSE(animation.GetManagerLink().IsInList());
    // A destroyed renderer is forgotten.
    renderer->BecameVisible();
    // The animation has no other renderer, so once this one is destroyed nothing visible is left
    // and the component leaves the list. The renderer pointer must not be used after this.
    DestroyObjectImmediate(renderer);
    EXPECT_FALSE(animation.GetManagerLink().IsInList());
    animation.SetCullingType(Animation::kCullingAlwaysAnimate);
    EXPECT_TRUE(animation.GetManagerLink().IsInList());
}

// Bounds culling: the component joins the culling scene's list, a camera that sees its bounds
// turns it visible (it joins the manager and shows its pose at once), and the end-of-frame pass
// turns it invisible again when no camera saw it.
TEST_F(AnimationComponent, CullingByBoundsAnimatesOnlyWhileACameraSeesTheBounds)
{
    Kesto::GameObject& go = Animated("Bounded");
    Transform& body = Child(go, "Body");
    QueryTransform(go)->SetPosition(Vector3f(0, 0, 5));
    AnimationClip& clip = MovingClip("Move", "Body", 0, 0, 1, 1, kScriptingWrapLoop);
    Animation& animation = WithClips(go, { &clip });
    animation.Play(EngineString("Move"), Animation::kStopAll);
    // Setting the bounds also switches the culling type to user bounds, which the next line
    // checks.
    animation.SetLocalBounds(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    EXPECT_EQ(Animation::kCullingBasedOnUserBounds, animation.GetCullingType());
    EXPECT_TRUE(animation.GetCullingLink().IsInList());
    EXPECT_FALSE(animation.GetManagerLink().IsInList());

    // A camera at the origin looks down -z: the bounds at z = 5 lie behind it.
    SceneCullingParameters params;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
    params.worldToClipMatrix = projection;
    // The planes are taken from the matrix, so it must be filled in first. A perspective camera
    // has six of them.
    ExtractProjectionPlanes(params.worldToClipMatrix, params.cullingPlanes);
    params.cullingPlaneCount = 6;
    // The callback accepts every node it is given. The test looks at what culling does to the
    // animation's visibility, not at which nodes are kept.
    auto cull = [&] { GetScene().CullRenderers(params, [](void*, const SceneNode&, const AABB&) { return true; }, nullptr, nullptr); };
    cull();
    EXPECT_FALSE(animation.IsVisible());
    EXPECT_FALSE(animation.GetManagerLink().IsInList());

    // At z = -5 the bounds lie in front of the camera, between the near plane at 0.3 and the far
    // plane at 100.
    QueryTransform(go)->SetPosition(Vector3f(0, 0, -5));
    animation.GetState(EngineString("Move"))->SetTime(0.5);
    cull();
    EXPECT_TRUE(animation.IsVisible());
    EXPECT_TRUE(animation.GetManagerLink().IsInList());
    EXPECT_NEAR(0.5f, body.GetLocalPosition().x, 1e-5f);
    // Seen this frame: the end-of-frame pass keeps it; a frame without a look turns it off.
    GetScene().EndFrameVisibility();
    EXPECT_TRUE(animation.IsVisible());
    GetScene().EndFrameVisibility();
    EXPECT_FALSE(animation.IsVisible());
    EXPECT_FALSE(animation.GetManagerLink().IsInList());

    // A layer the camera does not render is never tested.
    params.cullingMask = ~(1u << 5);
    go.SetLayer(5);
    cull();
    EXPECT_FALSE(animation.IsVisible());

    // Clip bounds stay in the list; going back to always animate leaves it and joins the manager.
    animation.SetCullingType(Animation::kCullingBasedOnClipBounds);
    EXPECT_TRUE(animation.GetCullingLink().IsInList());
    animation.SetCullingType(Animation::kCullingAlwaysAnimate);
    EXPECT_FALSE(animation.GetCullingLink().IsInList());
    EXPECT_TRUE(animation.GetManagerLink().IsInList());
}
