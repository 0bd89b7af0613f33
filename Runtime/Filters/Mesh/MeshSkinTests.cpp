/*
 * Checks the skin data of a mesh: where its vertex channels go, which reduced weights and largest
 * bone index come out, and which box each bone gets. The tests work on the four-vertex quad, so a
 * skin needs four entries to be accepted. Several expectations rely on a cached result being
 * thrown away when the skin or the number of bind poses changes.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Filters/Mesh/MeshTestSupport.h"

TEST_F(MeshTest, BoneWeightsMoveTheChannelsBetweenTheDefaultAndTheSkinnedStreams)
{
    Mesh* mesh = NewQuad(kAllShaderChannels);
    const VertexData& data = mesh->GetVertexData();
    EXPECT_EQ(63u, data.GetStream(0).channelMask);
    std::vector<BoneInfluence> skin(4);
    for (BoneInfluence& b : skin)
        b = { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 4));
    // Position, normal and tangent in stream 0; colour and both uv sets in stream 1.
    EXPECT_EQ(35u, data.GetStream(0).channelMask);
    // 35 is 1 + 2 + 32 and 28 is 4 + 8 + 16, so together the streams hold the six channels of 63.
    EXPECT_EQ(28u, data.GetStream(1).channelMask);
    EXPECT_EQ(Vector3f(1, -1, 0), data.MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1]) << "the vertices move with their streams";
    EXPECT_EQ(Vector2f(1, 1), data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[3]);
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_TRUE(mesh->GetSkin().empty());
    EXPECT_EQ(63u, data.GetStream(0).channelMask);
    EXPECT_EQ(0u, data.GetStream(1).channelMask);
    Destroy(mesh);
}

TEST_F(MeshTest, ReducedSkinFormsAndTheLargestBoneIndex)
{
    Mesh* mesh = NewQuad(1);
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(4)) << "no skin: every form is null";
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(1));
    // This caches 0 for the missing skin, so the 9 expected later also shows that setting a skin
    // resets it.
    EXPECT_EQ(0, mesh->GetMaxBoneIndex());
    const BoneInfluence skin[4] = {
        { { 0.5f, 0.3f, 0.2f, 0 }, { 2, 5, 1, 0 } },
        { { 0, 0, 0.5f, 0.5f }, { 3, 4, 6, 7 } },
        { { 1, 0, 0, 0 }, { 1, 0, 0, 9 } }, // a bone index with no weight still counts
        { { 0.25f, 0.75f, 0, 0 }, { 0, 8, 0, 0 } },
    };
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    EXPECT_EQ(nullptr, mesh->GetBoneWeights(3));
    EXPECT_EQ(mesh->GetSkin().data(), mesh->GetBoneWeights(4));
    const TwoBoneInfluence* two = static_cast<const TwoBoneInfluence*>(mesh->GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    // 0.5 and 0.3 add up to 0.8, and dividing by it gives 0.625 and 0.375; the third weight is
    // lost.
    EXPECT_NEAR(0.625f, two[0].weight[0], 1e-6f);
    EXPECT_NEAR(0.375f, two[0].weight[1], 1e-6f);
    EXPECT_EQ(5, two[0].boneIndex[1]);
    // First two weights adding up to 0: the vertex follows its first bone.
    EXPECT_EQ(1.0f, two[1].weight[0]);
    EXPECT_EQ(0.0f, two[1].weight[1]);
    const int32_t* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(2, one[0]);
    // The one-bone form takes the first bone, not the heaviest: bone 8 has 0.75 here and is still
    // passed over.
    EXPECT_EQ(0, one[3]);
    EXPECT_EQ(9, mesh->GetMaxBoneIndex());

    // A new skin empties the caches.
    BoneInfluence again[4] = {};
    again[2].boneIndex[1] = 4;
    ASSERT_TRUE(mesh->SetBoneWeights(again, 4));
    EXPECT_EQ(4, mesh->GetMaxBoneIndex());
    // Fetched again because the old pointer led into the cleared cache.
    two = static_cast<const TwoBoneInfluence*>(mesh->GetBoneWeights(2));
    EXPECT_EQ(1.0f, two[0].weight[0]);
    Destroy(mesh);
}

TEST_F(MeshTest, BoneBoxesFollowTheBindPoses)
{
    Mesh* mesh = NewQuad(1);
    const BoneInfluence skin[4] = {
        { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 0.5f, 0.5f, 0, 0 }, { 0, 1, 0, 0 } },
        { { 1, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { { 1, 0, 0, 0 }, { 7, 0, 0, 0 } }, // a bone past the bind poses is left out
    };
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    Matrix4x4f poses[3];
    poses[1].SetTranslate(Vector3f(0, 0, 5));
    mesh->SetBindPoses(poses, 2);
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetBoneBoxes();
    ASSERT_EQ(2u, boxes.size());
    // Vertices 0 to 2 build this box: x = 1 comes from vertex 1 and y = 1 from vertex 2.
    EXPECT_EQ(Vector3f(-1, -1, 0), boxes[0].GetMin());
    EXPECT_EQ(Vector3f(1, 1, 0), boxes[0].GetMax());
    // Only vertex 1 gives bone 1 a weight, and the pose shifts it by 5 in z, so the box is a
    // single point.
    EXPECT_EQ(Vector3f(1, -1, 5), boxes[1].GetMin());
    EXPECT_EQ(Vector3f(1, -1, 5), boxes[1].GetMax());

    // Another number of bind poses rebuilds them; a bone no vertex uses keeps an empty box.
    mesh->SetBindPoses(poses, 3);
    ASSERT_EQ(3u, mesh->GetBoneBoxes().size());
    EXPECT_FALSE(mesh->GetBoneBoxes()[2].IsValid());
    mesh->RefreshVertexLayout();
    EXPECT_EQ(3u, mesh->GetBoneBoxes().size());
    Destroy(mesh);
}
