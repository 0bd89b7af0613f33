/*
 * Drives the evaluation steps on small avatars built in memory and compares poses, node masks and
 * root motion with values worked out by hand. The Animator fixture owns the records of one
 * animator: a test first sets its avatar and controller, Bind then creates the memories and
 * attaches the clips, and Evaluate runs the state machines, the layers and the root motion. State
 * set by hand, such as parameters or the previous avatar transform, has to be written after Bind,
 * because Bind creates the records that hold it. The humanoid tests go on with the IK, retarget
 * and end passes, which read what Evaluate left in the same records.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/avatar/ReferenceAvatars.h"
#include "Runtime/Tarvel/clip/DenseMuscleClips.h"
#include "Runtime/Tarvel/evaluation/AvatarEvaluation.h"
#include "Runtime/Tarvel/evaluation/AvatarRetarget.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"

using namespace tarvel;

namespace
{
    // A clip curve bound to one float of a node's transform.
    struct Curve
    {
        // A negative node leaves the curve unbound: it is sampled but moves no transform.
        int32_t node;
        // Counts floats from t.x through the transform, four each for translation, rotation and
        // scale, so 0 is t.x and 8 is s.x.
        int32_t component;
        float start;
        float stop;
    };

    // A one-second generic clip, two frames, each curve linear from start to stop.
    ClipMuscleConstant* MakeGenericClip(memory::Allocator& allocator, const std::vector<Curve>& curves)
    {
        // The samples are laid out frame by frame: the start of every curve, then the stop of
        // every curve. Curves {0 to 1} and {2 to 2} become 0, 2, 1, 2, and at 0.25 s the first one
        // reads 0.25.
        std::vector<int32_t> slots;
        std::vector<float> samples;
        for (size_t c = 0; c < curves.size(); ++c)
            slots.push_back(int32_t(kClipRootSlot + c));
        for (const Curve& c : curves)
            samples.push_back(c.start);
        for (const Curve& c : curves)
            samples.push_back(c.stop);
        ClipMuscleConstant* clip = MakeDenseMuscleClip(allocator, slots, 2, 1.0f, samples);
        // With no index left, no muscle or root slot refers to these curves, so they reach the
        // pose through the node bindings alone.
        for (int32_t& index : clip->m_IndexArray)
            index = -1;
        return clip;
    }

    // The records of one animator over a controller and a generic avatar, with every leaf slot
    // of every layer bound to the given clips (clips[layer][slot]).
    struct Animator
    {
        // Everything the raw pointers below refer to is allocated here, so no test deletes
        // anything.
        memory::ChainedAllocator allocator;
        AvatarConstant* avatar = nullptr;
        ControllerConstant* controller = nullptr;
        AvatarInput input;
        AvatarMemory* memory = nullptr;
        ControllerMemory* controllerMemory = nullptr;
        AvatarWorkspace* workspace = nullptr;
        AvatarOutput* output = nullptr;
        LayerMotionInfo* motionInfo = nullptr;
        LayerClipMemory* clipMemory = nullptr;

        // Needs avatar and controller to be set, since every record is sized from them. curves
        // must have the same layers and slots as clips, as it is indexed without a check; a muscle
        // clip passes an empty curve list.
        void Bind(const std::vector<std::vector<ClipMuscleConstant*>>& clips, const std::vector<std::vector<std::vector<Curve>>>& curves)
        {
            memory = CreateAvatarMemory(*avatar, allocator);
            controllerMemory = CreateControllerMemory(*controller, *avatar, allocator);
            memory->m_ControllerMemory.Set(controllerMemory);
            workspace = CreateAvatarWorkspace(*avatar, allocator);
            workspace->m_ControllerWorkspace = CreateControllerWorkspace(*controller, *avatar, allocator);
            output = CreateAvatarOutput(*avatar, allocator);
            motionInfo = CreateLayerMotionInfo(*controller, allocator);
            clipMemory = CreateLayerClipMemory(*controller, allocator);
            for (uint32_t layer = 0; layer < clips.size(); ++layer)
                for (uint32_t slot = 0; slot < clips[layer].size(); ++slot)
                {
                    ClipMuscleConstant* clip = clips[layer][slot];
                    // The slot is what joins a leaf of the blend tree to its clip, its output
                    // buffer and its clip memory, so all three are filled under the same layer and
                    // slot.
                    motionInfo->m_Motions[layer][slot].m_Clip = clip;
                    workspace->m_ControllerWorkspace->m_LayerClipOutputs[layer][slot] = CreateClipMuscleOutput(*clip, allocator);
                    ClipMuscleMemory* m = CreateClipMuscleMemory(*clip, 0, avatar->m_Skeleton.Get(), allocator);
                    // Starts the reference pose from the avatar's default pose, so floats without
                    // a curve have a defined reference; the loop below then overwrites the driven
                    // ones.
                    SkeletonPoseCopy(*avatar->m_SkeletonPose, *m->m_SkeletonPose);
                    const std::vector<Curve>& bound = curves[layer][slot];
                    for (size_t c = 0; c < bound.size(); ++c)
                    {
                        // The bindings are flat pairs: curve c has its node at 2c and its
                        // component at 2c + 1. An unbound curve still takes its pair, which keeps
                        // later curves aligned, but it is skipped below because its node would
                        // index before the pose.
                        m->m_ClipMemory->m_Bindings[2 * c] = bound[c].node;
                        m->m_ClipMemory->m_Bindings[2 * c + 1] = bound[c].component;
                        // The additive reference: the clip at time 0.
                        if (bound[c].node >= 0)
                            (&m->m_SkeletonPose->m_X[bound[c].node].t.x)[bound[c].component] = bound[c].start;
                    }
                    clipMemory->m_ClipMemories[layer][slot] = m;
                }
        }

        void Evaluate(float deltaTime)
        {
            // The order matters: the layers mix the motions that the state machines have just
            // weighted, and the root motion integrates the delta that the layers have just
            // produced.
            input.m_DeltaTime = deltaTime;
            EvaluateStateMachines(*avatar, input, *output, *memory, *workspace, controller);
            EvaluateAvatarLayers(*avatar, input, *output, *memory, *workspace, controller, *motionInfo, *clipMemory);
            EvaluateRootMotion(*avatar, input, *output, *memory, *workspace);
        }

        const xform& Node(uint32_t i) const { return output->m_SkeletonPose->m_X[i]; }
        // The bits that record which floats of a node were written; component c of a curve shows
        // up as bit 12 + c.
        NodeMaskWord Mask(uint32_t i) const { return workspace->m_NodeMask[i]; }
    };

    ControllerConstant* MakeController(memory::Allocator& allocator, HumanLayerConstant* const* layers, uint32_t layerCount,
                                       StateMachineConstant* const* machines, uint32_t machineCount)
    {
        using namespace builder;
        // The one parameter sits at index 0 with default 0, which is why the tests set and read
        // the speed as float 0.
        const Parameter parameters[] = { { "Speed", kFloatType, 0.0f } };
        ValueArrayConstant* values = MakeParameters(allocator, parameters, 1);
        ValueArray* defaults = MakeDefaultValues(allocator, *values, parameters, 1);
        // The qualifier is needed to name the builder's function, as this helper has the same
        // name.
        return builder::MakeController(allocator, layers, layerCount, machines, machineCount, values, defaults);
    }

    // One state without transitions, whose leaf uses slot 0. The clip that plays is therefore the
    // one bound at clips[layer][0], whatever clipID is passed.
    StateMachineConstant* MakeSingleClipMachine(memory::Allocator& allocator, uint32_t clipID)
    {
        using namespace builder;
        BlendTreeConstant* tree = MakeLeafTree(allocator, clipID, 1.0f);
        const uint32_t slot = 0;
        StateConstant* state = MakeState(allocator, "Play", nullptr, 0, &tree, &slot, 1, 1.0f);
        return MakeStateMachine(allocator, &state, 1, nullptr, 0, 0, 1);
    }
}

// The lowest layer has nothing beneath it to mix with, so weights 1 and 0.3 must give the same
// pose.
TEST(AvatarEvaluation, OneLayerPlaysItsGenericClipWhateverItsWeight)
{
    for (float weight : { 1.0f, 0.3f })
    {
        SCOPED_TRACE(weight);
        Animator a;
        a.avatar = MakeGenericAvatarConstant(a.allocator, 3);
        StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
        HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", weight);
        a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
        // The third curve has node -1 and a value of 5, which must not turn up on any node.
        const std::vector<Curve> curves = { { 1, 0, 0.0f, 1.0f }, { 2, 8, 2.0f, 2.0f }, { -1, 0, 5.0f, 5.0f } };
        a.Bind({ { MakeGenericClip(a.allocator, curves) } }, { { curves } });

        a.Evaluate(0.25f);
        // The ramp from 0 to 1 over one second has reached 0.25.
        EXPECT_NEAR(a.Node(1).t.x, 0.25f, 1e-5f);
        EXPECT_EQ(a.Node(1).t.y, 1.0f); // undriven floats from the default pose
        EXPECT_NEAR(a.Node(2).s.x, 2.0f, 1e-5f);
        EXPECT_EQ(a.Node(2).s.y, 1.0f);
        EXPECT_EQ(a.Node(0).t.x, 0.0f);
        // Bit 12 + 0 stands for t.x on node 1, and bit 12 + 8 = 20 for s.x on node 2.
        EXPECT_NE(a.Mask(1) & (1u << 12), 0u);
        EXPECT_NE(a.Mask(2) & (1u << 20), 0u);
        // The constant covers bits 12 to 14 for translation, 16 to 19 for rotation and 20 to 22
        // for scale. Node 0 has no curve, so none may be set.
        EXPECT_EQ(a.Mask(0) & 0x7F7000u, 0u);
        // The state's time carries over in the memory, so a second quarter second lands at 0.5.
        a.Evaluate(0.25f);
        EXPECT_NEAR(a.Node(1).t.x, 0.5f, 1e-5f);
    }
}

TEST(AvatarEvaluation, UpperLayersOverrideOrAddByTheirWeight)
{
    // Base holds node 1 at x = 3; the upper clip ramps x from 0 to 4 (1 at a quarter second),
    // and its additive form is the difference from its first frame (x = 0).
    struct Case { int32_t mode; float weight; float expected; } cases[] = {
        { 0, 0.5f, 2.0f }, { 0, 1.0f, 1.0f }, { 0, 0.0f, 3.0f }, { 1, 0.5f, 3.5f }, { 1, 1.0f, 4.0f },
    };
    // Mode 0 overrides: 3 + (1 - 3) x 0.5 = 2 at half weight. Mode 1 adds the clip's change since
    // its first frame: 3 + 0.5 x (1 - 0) = 3.5 at half weight and 4 at full weight.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.weight);
        Animator a;
        a.avatar = MakeGenericAvatarConstant(a.allocator, 3);
        StateMachineConstant* machines[2] = { MakeSingleClipMachine(a.allocator, 1), MakeSingleClipMachine(a.allocator, 2) };
        HumanLayerConstant* layers[2] = { builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f),
                                          builder::MakeLayer(a.allocator, 1, 0, "Upper", c.weight) };
        layers[1]->m_LayerBlendingMode = c.mode;
        a.controller = MakeController(a.allocator, layers, 2, machines, 2);
        const std::vector<Curve> base = { { 1, 0, 3.0f, 3.0f } };
        const std::vector<Curve> upper = { { 1, 0, 0.0f, 4.0f } };
        a.Bind({ { MakeGenericClip(a.allocator, base) }, { MakeGenericClip(a.allocator, upper) } }, { { base }, { upper } });

        a.Evaluate(0.25f);
        EXPECT_NEAR(a.Node(1).t.x, c.expected, 1e-4f);
        // Neither clip drives y, so both modes must leave it at its default.
        EXPECT_EQ(a.Node(1).t.y, 1.0f);
    }
}

TEST(AvatarEvaluation, SkeletonMaskLeavesExcludedNodesToTheLayersBelow)
{
    Animator a;
    a.avatar = MakeGenericAvatarConstant(a.allocator, 3);
    StateMachineConstant* machines[2] = { MakeSingleClipMachine(a.allocator, 1), MakeSingleClipMachine(a.allocator, 2) };
    HumanLayerConstant* layers[2] = { builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f), builder::MakeLayer(a.allocator, 1, 0, "Upper", 1.0f) };
    a.controller = MakeController(a.allocator, layers, 2, machines, 2);
    const std::vector<Curve> base = { { 1, 0, 3.0f, 3.0f }, { 2, 0, 3.0f, 3.0f } };
    const std::vector<Curve> upper = { { 1, 0, 7.0f, 7.0f }, { 2, 0, 7.0f, 7.0f } };
    a.Bind({ { MakeGenericClip(a.allocator, base) }, { MakeGenericClip(a.allocator, upper) } }, { { base }, { upper } });
    // The element gives node 2 the weight 0. Node 1 is not listed and still takes the upper layer
    // at full weight, so the expected results are 7 for node 1 and 3 for node 2.
    const SkeletonMaskElement elements[1] = { { 2, 0.0f } };
    // Index 1 is the upper layer. The mask lives in the controller memory, so it can be set only
    // once Bind has created that.
    a.controllerMemory->m_LayerSkeletonMask.Get()[1].Set(CreateSkeletonMask(1, elements, a.allocator));

    a.Evaluate(0.25f);
    EXPECT_NEAR(a.Node(1).t.x, 7.0f, 1e-5f);
    EXPECT_NEAR(a.Node(2).t.x, 3.0f, 1e-5f);
}

TEST(AvatarEvaluation, OneDimensionalTreeBlendsItsClipsByTheParameter)
{
    // With thresholds 0 and 1 the speed is itself the weight of the second clip: at 0.25 the
    // result is 0.75 x 0 + 0.25 x 4 = 1.
    struct Case { float speed; float expected; } cases[] = { { 0.0f, 0.0f }, { 0.25f, 1.0f }, { 1.0f, 4.0f } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        Animator a;
        a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
        using namespace builder;
        const float thresholds[2] = { 0.0f, 1.0f };
        const uint32_t ids[2] = { 1, 2 };
        const float durations[2] = { 1.0f, 1.0f };
        BlendTreeConstant* tree = Make1dTree(a.allocator, "Speed", thresholds, ids, durations, 2);
        // The state has one tree starting at slot 0, and its two leaves take slots 0 and 1 in
        // threshold order; Bind receives the two clips in that order.
        const uint32_t slot = 0;
        StateConstant* state = MakeState(a.allocator, "Move", nullptr, 0, &tree, &slot, 1, 1.0f);
        StateMachineConstant* machine = MakeStateMachine(a.allocator, &state, 1, nullptr, 0, 0, 1);
        HumanLayerConstant* layer = MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
        a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
        // Both clips are constant over time, so the result depends on the blend weights and not on
        // where playback stands.
        const std::vector<Curve> still = { { 1, 0, 0.0f, 0.0f } };
        const std::vector<Curve> far = { { 1, 0, 4.0f, 4.0f } };
        a.Bind({ { MakeGenericClip(a.allocator, still), MakeGenericClip(a.allocator, far) } }, { { still, far } });
        a.controllerMemory->m_Values->SetFloat(0, c.speed);

        a.Evaluate(0.25f);
        EXPECT_NEAR(a.Node(1).t.x, c.expected, 1e-4f);
    }
}

TEST(AvatarEvaluation, RootMotionAccumulatesTheClipsMotionDelta)
{
    Animator a;
    a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
    StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
    HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
    a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
    // Motion curves: x stays 0, z walks 2 over the clip.
    ClipMuscleConstant* clip = MakeDenseMuscleClip(a.allocator, { kClipMotionSlot, kClipMotionSlot + 2 }, 2, 1.0f, { 0, 0, 0, 2 });
    // Keeps the clip's stored end motion in step with the last sample of the z curve.
    clip->m_MotionStopX.t.z = 2;
    // The curve list is empty because these curves feed the root motion and not a node of the
    // skeleton.
    a.Bind({ { clip } }, { { {} } });

    a.Evaluate(0.25f);
    // The output holds the motion of this step alone, 2 x 0.25 = 0.5, while the avatar transform
    // sums the steps: 0.5, then 1.0.
    EXPECT_NEAR(a.output->m_MotionX.t.z, 0.5f, 1e-4f);
    EXPECT_NEAR(a.memory->m_AvatarX.t.z, 0.5f, 1e-4f);
    a.Evaluate(0.25f);
    EXPECT_NEAR(a.memory->m_AvatarX.t.z, 1.0f, 1e-4f);
    EXPECT_NEAR(a.memory->m_AvatarX.t.x, 0.0f, 1e-5f);
}

TEST(AvatarEvaluation, RootMotionWithoutRootBoneFollowsTheWrittenRootNode)
{
    // A root node written by the clip sets the avatar to 6. Unwritten, the first evaluation starts
    // the avatar at 0, and a later one leaves the 9 it already had.
    struct Case { bool written; bool first; float expected; } cases[] = {
        { true, false, 6.0f }, { false, true, 0.0f }, { false, false, 9.0f },
    };
    for (const Case& c : cases)
    {
        Animator a;
        a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
        a.avatar->m_RootMotionBoneIndex = -1;
        StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
        HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
        a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
        // The same curve drives either the root node or its neighbour, so the cases differ in
        // whether node 0 is marked as written.
        const std::vector<Curve> curves = { { c.written ? 0 : 1, 0, 6.0f, 6.0f } };
        a.Bind({ { MakeGenericClip(a.allocator, curves) } }, { { curves } });
        // Differs from both other outcomes, so a kept transform can be told from a reset one.
        a.memory->m_AvatarX.t.x = 9.0f;
        a.memory->m_FirstEval = c.first;
        a.Evaluate(0.25f);
        EXPECT_NEAR(a.memory->m_AvatarX.t.x, c.expected, 1e-5f) << c.written << c.first;
    }
}

TEST(AvatarEvaluation, CurveDrivenParametersFallBackToTheirDefaults)
{
    Animator a;
    a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
    StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
    HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
    a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
    a.Bind({ { MakeGenericClip(a.allocator, { { 1, 0, 1.0f, 1.0f } }) } }, { { { { 1, 0, 1.0f, 1.0f } } } });
    a.controllerMemory->m_Values->SetFloat(0, 5.0f);
    a.Evaluate(0.1f);
    EXPECT_EQ(a.controllerMemory->m_Values->GetFloat(0), 5.0f); // not driven by a curve
    // The clip has no curve for the parameter. Once the parameter is flagged as curve-driven, the
    // next evaluation puts it back to its default 0, losing the 5 set by hand.
    a.controllerMemory->m_IsAdditionalArray.Get()[0] = true;
    a.Evaluate(0.1f);
    EXPECT_EQ(a.controllerMemory->m_Values->GetFloat(0), 0.0f);
}

TEST(AvatarEvaluation, TransformMixes)
{
    xform a, b;
    a.t = F4(1, 0, 0, 0);
    b.t = F4(3, 0, 0, 0);
    b.s = F4(4, 4, 4, 1);
    // Sine and cosine of the half angle, so b turns by 1 radian about y.
    const float s = std::sin(0.5f), k = std::cos(0.5f);
    b.q = F4(0, s, 0, k);
    xform o = xformPoseLerp(a, b, 0.5f);
    EXPECT_NEAR(o.t.x, 2.0f, 1e-6f);
    // Scale mixes geometrically: between 1 and 4 at one half it is the square root of 4, which is
    // 2, where a linear mix would give 2.5.
    EXPECT_NEAR(o.s.x, 2.0f, 1e-5f);
    xform w = xformPoseWeight(b, 0.5f);
    EXPECT_NEAR(w.t.x, 1.5f, 1e-6f);
    EXPECT_NEAR(w.s.y, 2.0f, 1e-5f);
    // The pose weight scales x, y and z of the quaternion and keeps w. Comparing y / w makes the
    // check independent of the normalisation.
    EXPECT_NEAR(w.q.y / w.q.w, 0.5f * s / k, 1e-5f);
    // Two quarter weights: the identity fills the missing half before normalisation; the
    // translation is the plain weighted sum.
    const xform xs[2] = { b, b };
    const float weights[2] = { 0.25f, 0.25f };
    xform sum = xformWeightedSum(xs, weights, 2);
    EXPECT_NEAR(sum.t.x, 1.5f, 1e-6f);
    EXPECT_NEAR(sum.q.y / sum.q.w, 0.5f * s / (0.5f * k + 0.5f), 1e-5f);
    // Scales multiply as powers of their weights: 4^0.25 x 4^0.25 = 2.
    EXPECT_NEAR(sum.s.x, 2.0f, 1e-5f);
}

namespace
{
    // A humanoid animator playing one muscle clip on one layer.
    void BindHumanClip(Animator& a, int32_t muscle, float value)
    {
        a.avatar = MakeHumanAvatarConstant(a.allocator, kRequiredHumanBones);
        StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
        HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
        // With the full body mask no muscle, root or goal of the clip is held back from the layer.
        layer->m_BodyMask = FullHumanPoseMask();
        a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
        // Both frames hold the same value, so the muscle does not depend on the playback time.
        ClipMuscleConstant* clip = MakeDenseMuscleClip(a.allocator, { kClipMuscleSlot + muscle }, 2, 1.0f, { value, value });
        a.Bind({ { clip } }, { { {} } });
    }

    // Expects the poses Evaluate has produced. The order is fixed: the first pass builds the human
    // skeleton pose, the second solves the IK goals on it, and the last copies it to the avatar's
    // nodes.
    void WritePass(Animator& a)
    {
        EvaluateAvatarIK(*a.avatar, a.input, *a.output, *a.memory, *a.workspace, a.controller);
        EvaluateAvatarRetarget(*a.avatar, a.input, *a.output, *a.memory, *a.workspace, a.controller);
        EvaluateAvatarEnd(*a.avatar, a.input, *a.output, *a.memory, *a.workspace, a.controller);
    }
}

TEST(AvatarRetarget, HumanLayerReachesTheSkeletonAsItsHumanPose)
{
    Animator a;
    BindHumanClip(a, 3, 0.5f);
    a.Evaluate(0.25f);
    EXPECT_NEAR(a.output->m_Pose.m_DoFArray[3], 0.5f, 1e-5f);
    EXPECT_NEAR(a.output->m_BodyPose.m_DoFArray[3], 0.5f, 1e-5f);
    // No IK this pass: the clip's goals carry weights, the comparison is of the plain retarget.
    for (HumanGoal& goal : a.output->m_Pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = 0.0f;
    EXPECT_TRUE(a.workspace->m_IKOnFeet); // the state asks for IK on the feet
    // Zeroing the goal weights above is not enough: while this flag is set, the IK pass puts the
    // weights of both feet back to 1.
    a.workspace->m_IKOnFeet = false;
    WritePass(a);

    // The same pose made directly on the human skeleton.
    const Human& human = *a.avatar->m_Human;
    SkeletonPose* local = CreateSkeletonPose(*human.m_Skeleton, a.allocator);
    SkeletonPose* global = CreateSkeletonPose(*human.m_Skeleton, a.allocator);
    SkeletonPoseCopy(*human.m_SkeletonPose, *local);
    HumanPose out;
    // The muscle pose is null as in the pass itself, which needs a separate one only with two or
    // more layers.
    HumanPoseToSkeletonPose(human, a.output->m_BodyPose, nullptr, a.memory->m_AvatarX, out, *local, *global);
    HumanDistributeTwist(human, *local, *global);

    // Maps each node of the human skeleton to its node in the avatar skeleton.
    const int32_t* R = a.avatar->m_HumanSkeletonIndexArray.Get();
    bool moved = false;
    // Nodes 0 and 1 are left out because the end pass rebases them onto the avatar's own root
    // chain, so their local transforms may differ from the direct result.
    for (uint32_t i = 2; i < a.avatar->m_HumanSkeletonIndexCount; ++i)
    {
        const xform& written = a.Node(uint32_t(R[i]));
        const xform& expected = local->m_X[i];
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR((&written.q.x)[c], (&expected.q.x)[c], 1e-4f) << i;
            EXPECT_NEAR((&written.t.x)[c], (&expected.t.x)[c], 1e-4f) << i;
        }
        const xform& reference = a.avatar->m_SkeletonPose->m_X[R[i]];
        // A quaternion and its negation are the same rotation, hence the absolute value of the dot
        // product.
        moved = moved || std::fabs(Dot4(written.q, reference.q)) < 0.9999f;
        // These are the three translation bits and the four rotation bits; the retarget does not
        // mark scale.
        EXPECT_EQ(a.Mask(uint32_t(R[i])) & 0xF7000u, 0xF7000u) << i;
    }
    EXPECT_TRUE(moved); // the muscle turned a bone away from the reference pose
    EXPECT_EQ(a.Mask(uint32_t(R[1])) & 0xF7000u, 0xF7000u);
    // The retarget keeps the feet and spends the IK weights.
    EXPECT_EQ(a.memory->m_LeftFootX.t.x, a.output->m_Pose.m_GoalArray[0].m_X.t.x);
    for (const HumanGoal& goal : a.output->m_Pose.m_GoalArray)
        EXPECT_EQ(goal.m_WeightT, 0.0f);
}

TEST(AvatarRetarget, GenericAvatarIsLeftAlone)
{
    Animator a;
    a.avatar = MakeGenericAvatarConstant(a.allocator, 3);
    StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
    HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
    a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
    const std::vector<Curve> curves = { { 1, 0, 2.0f, 2.0f } };
    a.Bind({ { MakeGenericClip(a.allocator, curves) } }, { { curves } });
    a.Evaluate(0.25f);
    // Set so that a retarget pass that failed to return early would show, as it clears the goal
    // weights.
    a.output->m_Pose.m_GoalArray[0].m_WeightT = 1.0f;
    WritePass(a);
    EXPECT_NEAR(a.Node(1).t.x, 2.0f, 1e-5f);
    // Just the bit of the t.x curve remains, so the end pass has marked nothing.
    EXPECT_EQ(a.Mask(1) & 0xF7000u, 1u << 12);
    EXPECT_EQ(a.output->m_Pose.m_GoalArray[0].m_WeightT, 1.0f);
}

TEST(AvatarRetarget, StabilizedFootMovesTowardItsGoalAtItsSpeed)
{
    // Left translation speed, delta time, expected x of the held foot (from 1 toward 1.5).
    struct Case { float speed; float deltaTime; float expected; } cases[] = {
        { 0.0f, 0.01f, 1.0f },  // planted: at or below the threshold
        { 0.05f, 0.01f, 1.0f },
        { 0.5f, 0.1f, 1.05f },  // 0.5 x 0.1
        { 5.0f, 0.01f, 1.1f },  // above 1: doubled
        { 5.0f, 1.0f, 1.5f },   // never past the goal
        { 5.0f, 0.0f, 1.0f },   // no time, no step
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.deltaTime);
        Animator a;
        BindHumanClip(a, 3, 0.0f);
        // Without foot spacing no sideways offset is added after the foot is held, so the goal and
        // the remembered foot can be compared with the same number.
        const_cast<Human&>(*a.avatar->m_Human).m_FeetSpacing = 0.0f;
        a.input.m_StabilizeFeet = true;
        a.input.m_DeltaTime = c.deltaTime;
        // A first evaluation has no earlier foot to hold and would skip the stabilisation.
        a.memory->m_FirstEval = false;
        a.memory->m_LeftFootX.t = F4(1, 0, 0, 0);
        // The order is left translation, left rotation, right translation, right rotation.
        a.workspace->m_FootSpeeds = F4(c.speed, 0, 0, 0);
        a.output->m_Pose.m_GoalArray[0].m_X.t = F4(1.5f, 0, 0, 0);
        // Called directly, since a full Evaluate would replace the speeds and the goal set above.
        EvaluateFootIK(kFootIKLeft, *a.avatar, a.input, *a.memory, *a.workspace, *a.output);
        EXPECT_NEAR(a.output->m_Pose.m_GoalArray[0].m_X.t.x, c.expected, 1e-5f);
        EXPECT_NEAR(a.memory->m_LeftFootX.t.x, c.expected, 1e-5f);
        EXPECT_EQ(a.output->m_Pose.m_GoalArray[0].m_WeightT, 1.0f);
    }
}

TEST(AvatarEvaluation, GravityWeightComesFromTheCurveOrTheLoopBlendHeight)
{
    // A gravity curve wins in every case and gives 0.3. Without one the weight is 1 when there is
    // a root bone and the clip blends its height over the loop, and 0 otherwise.
    struct Case { int32_t rootBone; bool loopBlendY; bool curve; float expected; } cases[] = {
        { 0, true, false, 1.0f }, { 0, false, false, 0.0f }, { -1, true, false, 0.0f }, { 0, false, true, 0.3f }, { -1, true, true, 0.3f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rootBone << c.loopBlendY << c.curve);
        Animator a;
        a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
        a.avatar->m_RootMotionBoneIndex = c.rootBone;
        StateMachineConstant* machine = MakeSingleClipMachine(a.allocator, 7);
        HumanLayerConstant* layer = builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
        a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
        // Bound to no node, so the curve can act through its id alone.
        const std::vector<Curve> curves = { { -1, 0, 0.3f, 0.3f } };
        ClipMuscleConstant* clip = MakeGenericClip(a.allocator, curves);
        clip->m_LoopBlendPositionY = c.loopBlendY;
        // The curve is recognised as the gravity weight by this id in the clip's binding; without
        // it the curve is ignored.
        if (c.curve)
            const_cast<ValueConstant&>(clip->m_Clip->m_Binding->m_ValueArray.Get()[0]).m_ID = GetNameId(43);
        a.Bind({ { clip } }, { { curves } });
        a.Evaluate(0.25f);
        EXPECT_NEAR(a.output->m_GravityWeight, c.expected, 1e-6f);
    }
}

TEST(AvatarEvaluation, TransitionCrossFadesAndFreezesItsResultForInterruption)
{
    using namespace builder;
    Animator a;
    a.avatar = MakeGenericAvatarConstant(a.allocator, 2);
    // Speed starts at 0, so the first evaluation stays in state A; raising it to 1 passes the
    // threshold of 0.1.
    ConditionConstant* go = MakeCondition(a.allocator, kConditionModeGreater, "Speed", 0.1f, 0);
    TransitionConstant* toB = MakeTransition(a.allocator, 1, &go, 1, 0.5f, 0.0f, false);
    BlendTreeConstant* trees[2] = { MakeLeafTree(a.allocator, 1, 1.0f), MakeLeafTree(a.allocator, 2, 1.0f) };
    // Each state has its own slot in the same layer, so both clips can be sampled at once during
    // the fade.
    const uint32_t slots[2] = { 0, 1 };
    StateConstant* states[2] = { MakeState(a.allocator, "A", &toB, 1, &trees[0], &slots[0], 1, 1.0f),
                                 MakeState(a.allocator, "B", nullptr, 0, &trees[1], &slots[1], 1, 1.0f) };
    StateMachineConstant* machine = MakeStateMachine(a.allocator, states, 2, nullptr, 0, 0, 1);
    HumanLayerConstant* layer = MakeLayer(a.allocator, 0, 0, "Base", 1.0f);
    a.controller = MakeController(a.allocator, &layer, 1, &machine, 1);
    const std::vector<Curve> one = { { 1, 0, 1.0f, 1.0f } };
    const std::vector<Curve> five = { { 1, 0, 5.0f, 5.0f } };
    a.Bind({ { MakeGenericClip(a.allocator, one), MakeGenericClip(a.allocator, five) } }, { { one, five } });

    a.Evaluate(0.1f);
    EXPECT_NEAR(a.Node(1).t.x, 1.0f, 1e-5f);
    a.controllerMemory->m_Values->SetFloat(0, 1.0f);
    a.Evaluate(0.1f);
    a.Evaluate(0.1f);
    const StateMachineMemory& machineMemory = *a.controllerMemory->m_StateMachineMemory.Get()[0].Get();
    // The checks below hold only while the fade is running, so the test stops here if it is not.
    ASSERT_TRUE(machineMemory.m_InTransition);
    const float b = a.workspace->m_ControllerWorkspace->m_StateMachineOutput[0]->m_BlendFactor;
    EXPECT_GT(b, 0.0f);
    EXPECT_LT(b, 1.0f);
    // The factor is read back and not worked out from the time. Between the clips' 1 and 5 the
    // pose is 1 + 4b, so b = 0.25 would give 2.
    EXPECT_NEAR(a.Node(1).t.x, 1.0f + 4.0f * b, 1e-4f);
    const BlendingState& frozen = a.controllerMemory->m_InteruptedTransitionsBlendingStateArray.Get()[0];
    EXPECT_NEAR(frozen.m_SkeletonPose->m_X[1].t.x, 1.0f + 4.0f * b, 1e-4f);
    // This mask counts components from bit 0, unlike the node mask, so bit 0 is t.x.
    EXPECT_NE(frozen.m_SkeletonPoseMask.Get()[1] & 1u, 0u);
    // A blend of two motions weights every float parameter (defaults fill what no clip has).
    EXPECT_EQ(frozen.m_AdditionalValueCount, 1u);
    EXPECT_EQ(frozen.m_AdditionalValueIndexArray.Get()[0], 0);
}

TEST(AvatarEvaluation, HumanLayerWithoutTheRootBitLeavesTheBodyPose)
{
    for (bool root : { true, false })
    {
        SCOPED_TRACE(root);
        Animator a;
        a.avatar = MakeHumanAvatarConstant(a.allocator, kRequiredHumanBones);
        StateMachineConstant* machines[2] = { MakeSingleClipMachine(a.allocator, 1), MakeSingleClipMachine(a.allocator, 2) };
        HumanLayerConstant* layers[2] = { builder::MakeLayer(a.allocator, 0, 0, "Base", 1.0f),
                                          builder::MakeLayer(a.allocator, 1, 0, "Upper", 1.0f) };
        layers[0]->m_BodyMask = FullHumanPoseMask();
        layers[1]->m_BodyMask = FullHumanPoseMask();
        // Clears the root bit of the upper layer and leaves its muscle bits, so its muscles still
        // play.
        if (!root)
            layers[1]->m_BodyMask.word0 &= ~1u;
        a.controller = MakeController(a.allocator, layers, 2, machines, 2);
        ClipMuscleConstant* base = MakeDenseMuscleClip(a.allocator, { kClipMuscleSlot + 3 }, 2, 1.0f, { 0.5f, 0.5f });
        ClipMuscleConstant* upper = MakeDenseMuscleClip(a.allocator, { kClipMuscleSlot + 3 }, 2, 1.0f, { -0.5f, -0.5f });
        a.Bind({ { base }, { upper } }, { { {} }, { {} } });
        a.Evaluate(0.25f);
        EXPECT_NEAR(a.output->m_Pose.m_DoFArray[3], -0.5f, 1e-5f);
        // The muscle pose takes the upper layer's -0.5 either way. The body pose follows that
        // layer only with the root bit and otherwise keeps the base layer's 0.5.
        EXPECT_NEAR(a.output->m_BodyPose.m_DoFArray[3], root ? -0.5f : 0.5f, 1e-5f);
        // Nothing moved the feet: the pivot sits halfway.
        EXPECT_EQ(a.workspace->m_FootSpeeds.x, 0.0f);
        EXPECT_NEAR(a.memory->m_PivotWeight, 0.5f, 1e-6f);
    }
}
