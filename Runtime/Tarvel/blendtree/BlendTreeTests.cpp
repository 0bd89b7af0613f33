/*
 * Checks blend weights, whole tree evaluation, leaf counts and record creation against
 * hand-computed numbers. The 1D and simple directional tests fill a bare record and call one
 * weight function on it. Evaluation tests take a tree from the builder and go through Evaluated:
 * tree is set first, Make creates the records, then Run writes the parameters and evaluates. Every
 * Run reuses the same output, so results must be read before the next one.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/base/NameId.h"
#include "Runtime/Tarvel/blendtree/BlendTree.h"
#include "Runtime/Tarvel/controller/ControllerBuilder.h"
#include "Runtime/Tarvel/memory/Construct.h"

using namespace tarvel;

namespace
{
    Blend1dDataConstant* Thresholds(memory::Allocator& allocator, std::initializer_list<float> values)
    {
        Blend1dDataConstant* data = memory::ConstructObject<Blend1dDataConstant>(allocator);
        float* t = memory::ConstructArray<float>(allocator, values.size());
        std::copy(values.begin(), values.end(), t);
        data->m_ChildCount = uint32_t(values.size());
        data->m_ChildThresholdArray.Set(t);
        return data;
    }

    Blend2dDataConstant* Positions(memory::Allocator& allocator, std::initializer_list<Vector2> values)
    {
        Blend2dDataConstant* data = memory::ConstructObject<Blend2dDataConstant>(allocator);
        Vector2* p = memory::ConstructArray<Vector2>(allocator, values.size());
        std::copy(values.begin(), values.end(), p);
        data->m_ChildPositionCount = uint32_t(values.size());
        data->m_ChildPositionArray.Set(p);
        return data;
    }

    // A tree with its per-instance records, evaluated with its parameters set by name.
    struct Evaluated
    {
        TestAllocator allocator;
        BlendTreeConstant* tree = nullptr;
        BlendTreeMemory* memory = nullptr;
        BlendTreeOutput* output = nullptr;
        BlendTreeWorkspace* workspace = nullptr;

        // Needs tree to be set, since all three records are made for it. The capacity is the most
        // leaves one Run can report.
        void Make(uint32_t capacity)
        {
            memory = CreateBlendTreeMemory(*tree, allocator);
            output = CreateBlendTreeOutput(*tree, capacity, allocator);
            workspace = CreateBlendTreeWorkspace(*tree, allocator);
        }
        // The first listed parameter gets x and any later one gets y, so y has no effect on a tree
        // with one parameter.
        uint32_t Run(float x, float y = 0)
        {
            const ValueArrayConstant& events = *tree->m_BlendEventArrayConstant.Get();
            for (uint32_t i = 0; i < events.m_Count; ++i)
                memory->m_BlendValues->SetFloat(events.m_ValueArray.Get()[i].m_Index, i == 0 ? x : y);
            return EvaluateBlendTree(*tree, *memory, *output, *workspace);
        }
        // Stops at the capacity as well as at kNoClip, so a full list is not read past its end. A
        // clip without a leaf counts as 0, and only the first leaf of a clip is looked at.
        float WeightOf(uint32_t clip) const
        {
            for (uint32_t i = 0; i < output->m_Capacity && output->m_Leaves[i].m_ClipID != kNoClip; ++i)
                if (output->m_Leaves[i].m_ClipID == clip)
                    return output->m_Leaves[i].m_Weight;
            return 0.0f;
        }
    };
}

TEST(BlendTree, OneDimensionalWeightsFollowTheNeighbouringThresholds)
{
    TestAllocator allocator;
    struct Case { std::initializer_list<float> thresholds; float x; std::vector<float> weights; };
    // At 1.5, between 1 and 2, the lower neighbour gets (2 - 1.5) / (2 - 1) = 0.5 and the upper
    // one the rest. Outside the range the nearest end child takes all.
    const Case cases[] = {
        { { 0, 1, 2 }, 1.5f, { 0, 0.5f, 0.5f } },
        { { 0, 1, 2 }, -3.0f, { 1, 0, 0 } },
        { { 0, 1, 2 }, 7.0f, { 0, 0, 1 } },
        { { 0, 1, 2 }, 1.0f, { 0, 1, 0 } },
        // Equal thresholds at x: only the highest of them takes the weight.
        { { 0, 1, 1, 2 }, 1.0f, { 0, 0, 1, 0 } },
        { { 0, 0 }, 0.0f, { 0, 1 } },
    };
    for (const Case& c : cases)
    {
        Blend1dDataConstant* data = Thresholds(allocator, c.thresholds);
        float weights[8] = {};
        GetWeights1d(*data, weights, c.x);
        for (size_t i = 0; i < c.weights.size(); ++i)
            EXPECT_FLOAT_EQ(c.weights[i], weights[i]) << "x " << c.x << " child " << i;
    }
}

TEST(BlendTree, SimpleDirectionalWeightsSplitBetweenTheTwoNearestDirections)
{
    TestAllocator allocator;
    // Copying an initializer_list does not copy its elements, so these two named lists have to
    // outlive the cases that use them.
    const std::initializer_list<Vector2> withCentre = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    const std::initializer_list<Vector2> withoutCentre = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    struct Case { std::initializer_list<Vector2> positions; Vector2 v; std::vector<float> weights; };
    // (0.2, 0.2) is 0.2 of (1, 0) plus 0.2 of (0, 1), leaving 0.6. A centre child takes that rest;
    // without one it is split evenly, 0.15 to each of four, so the two nearest reach 0.35. (2, 2)
    // gives 2 and 2, scaled down to 0.5 each. A lone child takes everything, even for an input
    // pointing away from it.
    const Case cases[] = {
        { withCentre, { 0.5f, 0.5f }, { 0, 0.5f, 0.5f, 0, 0 } },
        { withCentre, { 0.2f, 0.2f }, { 0.6f, 0.2f, 0.2f, 0, 0 } },
        { withCentre, { 2, 2 }, { 0, 0.5f, 0.5f, 0, 0 } },
        { withCentre, { 0, 0 }, { 1, 0, 0, 0, 0 } },
        { withoutCentre, { 0.2f, 0.2f }, { 0.35f, 0.35f, 0.15f, 0.15f } },
        { withoutCentre, { 0, 0 }, { 0.25f, 0.25f, 0.25f, 0.25f } },
        // Two centre children: nothing.
        { { { 0, 0 }, { 1, 0 }, { 0, 0 } }, { 1, 1 }, { 0, 0, 0 } },
        // The two chosen children on one line through the centre: the closer one takes it all.
        { { { 1, 0 }, { -1, 0 } }, { 1, 0.5f }, { 1, 0 } },
        { { { 3, 3 } }, { -1, 0 }, { 1 } },
    };
    for (const Case& c : cases)
    {
        Blend2dDataConstant* data = Positions(allocator, c.positions);
        float weights[8] = {};
        GetWeightsSimpleDirectional(*data, weights, c.v.x, c.v.y);
        for (size_t i = 0; i < c.weights.size(); ++i)
        {
            // Parallel directions and a zero input are where a division by zero would show up as
            // infinity or NaN.
            EXPECT_TRUE(std::isfinite(weights[i]));
            EXPECT_NEAR(c.weights[i], weights[i], 1e-5f) << "v (" << c.v.x << ", " << c.v.y << ") child " << i;
        }
    }
}

TEST(BlendTree, FreeformWeightsAreOneAtAChildAndSumToOne)
{
    const Vector2 positions[5] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    const uint32_t clips[5] = { 10, 11, 12, 13, 14 };
    const float durations[5] = { 1, 1, 1, 1, 1 };
    for (BlendTreeType type : { kFreeformDirectional2d, kFreeformCartesian2d })
    {
        Evaluated e;
        e.tree = builder::Make2dTree(e.allocator, type, "X", "Y", positions, clips, durations, 5);
        ASSERT_NE(nullptr, e.tree);
        EXPECT_EQ(nullptr, ValidateBlendTreeConstant(*e.tree, nullptr));
        // Ten slots for five children, so the capacity cannot cut off a leaf and lower the sum.
        e.Make(10);
        for (int child = 0; child < 5; ++child)
        {
            e.Run(positions[child].x, positions[child].y);
            EXPECT_NEAR(1.0f, e.WeightOf(clips[child]), 1e-4f) << type << " child " << child;
        }
        e.Run(0.3f, 0.6f);
        float sum = 0;
        for (uint32_t clip : clips)
            sum += e.WeightOf(clip);
        EXPECT_NEAR(1.0f, sum, 1e-4f) << type;
    }
}

TEST(BlendTree, EvaluationEmitsWeightedLeavesWithDurationAndDirection)
{
    Evaluated e;
    const float thresholds[2] = { 0, 1 };
    const uint32_t clips[2] = { 7, 8 };
    const float durations[2] = { 2.0f, -4.0f };
    e.tree = builder::Make1dTree(e.allocator, "Speed", thresholds, clips, durations, 2);
    e.Make(4);
    EXPECT_EQ(2u, e.Run(0.25f));
    EXPECT_FLOAT_EQ(0.75f, e.output->m_Leaves[0].m_Weight);
    EXPECT_FALSE(e.output->m_Leaves[0].m_Reverse);
    EXPECT_TRUE(e.output->m_Leaves[1].m_Reverse);
    // Lengths count without their sign: 0.75 * 2 + 0.25 * 4 = 2.5, where the signed values would
    // give 0.5.
    EXPECT_FLOAT_EQ(0.75f * 2 + 0.25f * 4, e.output->m_Duration);
    EXPECT_EQ(kNoClip, e.output->m_Leaves[2].m_ClipID);
    // Only the second child has weight at the top: the first is not emitted.
    EXPECT_EQ(1u, e.Run(5.0f));
    EXPECT_EQ(8u, e.output->m_Leaves[0].m_ClipID);
    EXPECT_FLOAT_EQ(4.0f, e.output->m_Duration);

    // A parameter the tree does not list reads 0; unknown blend types weigh nothing.
    BlendTreeNodeConstant& root = *e.tree->m_NodeArray.Get()[0].Get();
    // Run still writes 5 to the listed parameter, but the root no longer refers to it. With x = 0
    // the child at threshold 0 takes all, which is clip 7.
    root.m_BlendEventID = ComputeNameId("Absent");
    EXPECT_EQ(1u, e.Run(5.0f));
    EXPECT_EQ(7u, e.output->m_Leaves[0].m_ClipID);
    root.m_BlendType = 9;
    EXPECT_EQ(0u, e.Run(5.0f));
    // With no leaves the duration is 1, not 0.
    EXPECT_EQ(1.0f, e.output->m_Duration);
}

TEST(BlendTree, AnOutputHoldsNoMoreLeavesThanItsCapacity)
{
    Evaluated e;
    const Vector2 positions[4] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    const uint32_t clips[4] = { 1, 2, 3, 4 };
    const float durations[4] = { 1, 1, 1, 1 };
    e.tree = builder::Make2dTree(e.allocator, kSimpleDirectional2d, "X", "Y", positions, clips, durations, 4);
    e.Make(2);
    // Without a centre every child has weight at (0.2, 0.2): four leaves for two slots.
    EXPECT_EQ(2u, e.Run(0.2f, 0.2f));
    // The two kept are the first in child order, at 0.35 each; clips 3 and 4, at 0.15 each, are
    // dropped.
    EXPECT_EQ(1u, e.output->m_Leaves[0].m_ClipID);
    EXPECT_EQ(2u, e.output->m_Leaves[1].m_ClipID);
}

TEST(BlendTree, MaxLeafCountsFollowTheNodeTypes)
{
    TestAllocator allocator;
    const float t3[3] = { 0, 1, 2 };
    const uint32_t c3[3] = { 1, 2, 3 };
    const float d3[3] = { 1, 1, 1 };
    const Vector2 p3[3] = { { 1, 0 }, { 0, 1 }, { -1, 0 } };
    // At most two neighbouring thresholds share the weight in 1D, however many children there are,
    // while a 2D node can give weight to all of them.
    EXPECT_EQ(2u, GetBlendTreeMaxLeafCount(*builder::Make1dTree(allocator, "S", t3, c3, d3, 3)));
    EXPECT_EQ(3u, GetBlendTreeMaxLeafCount(*builder::Make2dTree(allocator, kFreeformCartesian2d, "X", "Y", p3, c3, d3, 3)));
    EXPECT_EQ(1u, GetBlendTreeMaxLeafCount(*builder::MakeLeafTree(allocator, 5, 1)));
    BlendTreeConstant empty;
    EXPECT_EQ(0u, GetBlendTreeMaxLeafCount(empty));

    // A 1D node over a leaf and a 2D node of three leaves: 1 + 3.
    BlendTreeConstant* inner = builder::Make2dTree(allocator, kSimpleDirectional2d, "X", "Y", p3, c3, d3, 3);
    BlendTreeConstant* outer = builder::Make1dTree(allocator, "S", t3, c3, d3, 2);
    // Rebuild the outer node array: root, leaf, then the inner tree's four nodes with its root as child 2.
    const uint32_t n = 2 + inner->m_NodeCount;
    // The nodes are shared, not copied; only the array of pointers is new.
    OffsetPtr<BlendTreeNodeConstant>* nodes = memory::ConstructArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, n);
    nodes[0].Set(outer->m_NodeArray.Get()[0].Get());
    nodes[1].Set(outer->m_NodeArray.Get()[1].Get());
    for (uint32_t i = 0; i < inner->m_NodeCount; ++i)
        nodes[2 + i].Set(inner->m_NodeArray.Get()[i].Get());
    uint32_t* innerChildren = inner->m_NodeArray.Get()[0]->m_ChildIndices.Get();
    // Child indices refer to the array holding the node, so they move by the same 2 as the nodes:
    // index 1 becomes 3. After this they no longer fit the inner tree's own array.
    for (uint32_t k = 0; k < 3; ++k)
        innerChildren[k] += 2;
    outer->m_NodeArray.Get()[0]->m_ChildIndices.Get()[1] = 2;
    outer->m_NodeCount = n;
    outer->m_NodeArray.Set(nodes);
    EXPECT_EQ(4u, GetBlendTreeMaxLeafCount(*outer));
    EXPECT_EQ(nullptr, ValidateBlendTreeConstant(*outer, nullptr));
}

TEST(BlendTree, RecordCreationThatFailsReleasesEverything)
{
    const Vector2 p3[3] = { { 1, 0 }, { 0, 1 }, { -1, 0 } };
    const uint32_t c3[3] = { 1, 2, 3 };
    const float d3[3] = { 1, 1, 1 };
    // Kept apart from the failing allocator, so that the tree's blocks do not enter the live count
    // checked below.
    TestAllocator constants;
    BlendTreeConstant* tree = builder::Make2dTree(constants, kFreeformDirectional2d, "X", "Y", p3, c3, d3, 3);
    for (int failAt = 1; failAt <= 6; ++failAt)
    {
        TestAllocator failing(failAt);
        BlendTreeMemory* memory = CreateBlendTreeMemory(*tree, failing);
        BlendTreeOutput* output = CreateBlendTreeOutput(*tree, 6, failing);
        BlendTreeWorkspace* workspace = CreateBlendTreeWorkspace(*tree, failing);
        EXPECT_TRUE(memory == nullptr || output == nullptr || workspace == nullptr) << failAt;
        // At least one of the three is null here, so the Destroy functions have to accept null.
        DestroyBlendTreeMemory(memory, failing);
        DestroyBlendTreeOutput(output, failing);
        DestroyBlendTreeWorkspace(workspace, failing);
        // A Create call that fails halfway returns null and leaves the caller nothing to destroy,
        // so it must itself have freed what it took.
        EXPECT_EQ(0u, failing.GetLiveBlocks()) << failAt;
    }
}
