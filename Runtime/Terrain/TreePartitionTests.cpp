/*
 * Checks the tree partition and the imposter layout helpers with small inputs whose results can be
 * worked out by hand. The partition tests build from normalised positions on a 100 x 10 x 100
 * terrain without prototypes, so each tree's box is just its root point. The layout tests call
 * static functions and need no texture or device.
 */
#include <gtest/gtest.h>
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/TreeImposterTexture.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const Vector3f kOrigin(0, 0, 0);
    const Vector3f kSize(100, 10, 100);
    const TreePartitionNode::Prototypes kNoPrototypes(kMemTempAlloc);

    TreeInstance At(float x, float z, int index = 0)
    {
        // Positions are fractions of the terrain, so x = 0.3 puts the root at 30.
        TreeInstance tree;
        tree.position = Vector3f(x, 0, z);
        tree.index = index;
        return tree;
    }

    int CountLeaves(const TreePartitionNode* node)
    {
        if (node == nullptr)
            return 0;
        // A root built from no trees counts as 0 leaves, because IsLeaf looks at instances.
        return node->IsLeaf() ? 1 : CountLeaves(node->positiveChild) + CountLeaves(node->negativeChild);
    }

    // Owns a built partition and frees it at the end of the scope, also when an ASSERT leaves the
    // test early.
    struct Root
    {
        explicit Root(TreePartitionNode* n) : node(n) {}
        ~Root() { KESTO_DELETE(node, kMemTerrain); }
        TreePartitionNode* node;
    };
}

TEST(TreePartitionTest, SplitsAtTheCentreOfTheRootsAcrossTheLongerSide)
{
    dynamic_array<TreeInstance> trees(kMemTempAlloc);
    // The last of these lies at about 0.898; 500 trees just fit the maximum, so no split happens.
    for (int i = 0; i < 500; ++i)
        trees.push_back(At(0.1f + 0.8f * float(i) / 500, 0.5f));
    {
        Root root(TreePartition::Build(trees, kNoPrototypes, kOrigin, kSize, 500));
        EXPECT_TRUE(root.node->IsLeaf());
        EXPECT_EQ(500u, root.node->instances.size());
    }
    // Tree 501 exceeds the maximum and stretches the roots to 90, which puts the plane at x = 50.
    trees.push_back(At(0.9f, 0.5f));
    Root root(TreePartition::Build(trees, kNoPrototypes, kOrigin, kSize, 500));
    ASSERT_FALSE(root.node->IsLeaf());
    EXPECT_EQ(Vector3f(1, 0, 0), root.node->splitNormal);
    EXPECT_FLOAT_EQ(-50, root.node->splitDistance);
    EXPECT_EQ(2, CountLeaves(root.node));
    EXPECT_EQ(501u, root.node->positiveChild->instances.size() + root.node->negativeChild->instances.size());
    // The node keeps its bounds: roots from x = 10 to 90.
    EXPECT_FLOAT_EQ(50, root.node->bounds.GetCenter().x);
    // Half of 90 - 10; prototype sizes would widen this.
    EXPECT_FLOAT_EQ(40, root.node->bounds.GetExtent().x);

    // Ties in a square spread choose z.
    dynamic_array<TreeInstance> square(kMemTempAlloc);
    // Bit 0 of i picks x and bit 1 picks z, giving the corners of a square from 45 to 55. Each
    // half then holds two trees, the maximum, and is not split again.
    for (int i = 0; i < 4; ++i)
        square.push_back(At(0.45f + 0.1f * float(i & 1), 0.45f + 0.1f * float(i >> 1)));
    Root squareRoot(TreePartition::Build(square, kNoPrototypes, kOrigin, kSize, 2));
    EXPECT_EQ(Vector3f(0, 0, 1), squareRoot.node->splitNormal);
    EXPECT_EQ(2, CountLeaves(squareRoot.node));
}

TEST(TreePartitionTest, CoincidingRootsStayInOneLeafAndInsertionStopsAtTwiceTheMaximum)
{
    dynamic_array<TreeInstance> trees(kMemTempAlloc);
    // More than twice the maximum, yet no plane can separate equal roots.
    for (int i = 0; i < 1200; ++i)
        trees.push_back(At(0.3f, 0.3f));
    {
        Root root(TreePartition::Build(trees, kNoPrototypes, kOrigin, kSize, 500));
        EXPECT_TRUE(root.node->IsLeaf());
        EXPECT_EQ(1200u, root.node->instances.size());
    }
    // One short of 2 x 500, so the first insertion fits and the second is refused.
    trees.resize_uninitialized(999);
    Root root(TreePartition::Build(trees, kNoPrototypes, kOrigin, kSize, 500));
    // Pretends the leaf has been drawn, to show that insertion resets both fields.
    root.node->billboardState = 1;
    root.node->sortedSector = 3;
    EXPECT_TRUE(TreePartitionNode::Insert(*root.node, At(0.4f, 0.3f), kNoPrototypes, kOrigin, kSize, 500));
    EXPECT_EQ(1000u, root.node->instances.size());
    EXPECT_EQ(0, root.node->billboardState);
    EXPECT_EQ(-1, root.node->sortedSector);
    EXPECT_FALSE(TreePartitionNode::Insert(*root.node, At(0.5f, 0.3f), kNoPrototypes, kOrigin, kSize, 500));
    EXPECT_EQ(1000u, root.node->instances.size());
    // The bounds still grew.
    EXPECT_FLOAT_EQ(50, root.node->bounds.GetMax().x);
}

TEST(TreePartitionTest, SectorsAroundALeaf)
{
    // Covers 40 to 60 in x and z. The last case lies on the upper edges and counts as inside; the
    // camera's height of 100 plays no part.
    const AABB leaf(Vector3f(50, 0, 50), Vector3f(10, 5, 10));
    struct Case { float x, z; int sector; };
    const Case cases[] = { { 30, 70, 0 }, { 50, 70, 1 }, { 70, 70, 2 }, { 30, 50, 3 }, { 50, 50, 4 }, { 70, 50, 5 },
        { 30, 30, 6 }, { 50, 30, 7 }, { 70, 30, 8 }, { 60, 60, 4 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.sector, TreePartitionNode::GetSector(leaf, Vector3f(c.x, 100, c.z))) << c.x << ", " << c.z;
}

TEST(TreeImposterLayoutTest, WidthsAndInsetSlots)
{
    dynamic_array<Rectf> areas(kMemTempAlloc);
    dynamic_array<float> one(1, 0.5f, kMemTempAlloc);
    ASSERT_EQ(128, TreeImposterTexture::LayoutSlots(one, areas));
    ASSERT_EQ(1u, areas.size());
    // One texel of 128 is left free on the left, and two in all are taken off the width.
    EXPECT_FLOAT_EQ(1.0f / 128, areas[0].x);
    EXPECT_FLOAT_EQ(128.0f / 129 - 2.0f / 128, areas[0].width);
    EXPECT_EQ(0.0f, areas[0].y);
    EXPECT_EQ(1.0f, areas[0].height);

    dynamic_array<float> two(kMemTempAlloc);
    two.push_back(1);
    two.push_back(3);
    ASSERT_EQ(512, TreeImposterTexture::LayoutSlots(two, areas));
    // Inputs of 1 and 3 still get equal widths here.
    EXPECT_FLOAT_EQ(256.0f / 514 - 2.0f / 512, areas[0].width);
    EXPECT_FLOAT_EQ(256.0f / 514 - 2.0f / 512, areas[1].width);
    EXPECT_FLOAT_EQ(256.0f / 514 + 1.0f / 512, areas[1].x);

    dynamic_array<float> twelve(12, 1.0f, kMemTempAlloc);
    // Twelve entries end at a width of 2048 and still get an area each.
    EXPECT_EQ(2048, TreeImposterTexture::LayoutSlots(twelve, areas));
    EXPECT_EQ(12u, areas.size());
}

TEST(TreeImposterLayoutTest, ViewAngleFactors)
{
    const float kDegree = 0.017453292f;
    struct Case { float pitch, out1, out2; };
    const Case cases[] = { { 30, 1 - std::cos(30 * kDegree), 0.1f }, { 65, 1 - std::cos(65 * kDegree), 0.5f }, { 90, 1, 1 },
        // 350 degrees counts as -10.
        { 350, 1 - std::cos(10 * kDegree), 0.1f }, { 0, 0, 0.1f } };
    for (const Case& c : cases)
    {
        // Expected values are 0 or more, so an output left unwritten fails the test.
        float out1 = -1, out2 = -1;
        TreeImposterTexture::ViewAngleFactors(c.pitch * kDegree, out1, out2);
        EXPECT_NEAR(c.out1, out1, 1e-5f) << c.pitch;
        EXPECT_NEAR(c.out2, out2, 1e-5f) << c.pitch;
    }
}
