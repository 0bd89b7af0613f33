/*
 * Checks bone skinning end to end by building small bar meshes, moving their bones and comparing
 * the vertices left in each renderer's vertex buffer with sums done by hand. A recording device
 * stands in for the graphics device, so a test can count maps, unmaps, draws and fence waits by
 * name. The fixture installs the engine's process-wide state before each test and takes it down
 * afterwards, and its factories note the objects they make for removal. A test builds a mesh and
 * bones, wraps them in a renderer, then skins through the frame pass, a direct call, a draw or
 * hand-queued jobs. Call counts mean something only from the last ClearCalls on, because reading a
 * buffer back maps it too.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/RendererClassesTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
const uint32_t kPositionNormal = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);

// The engine's classes with the renderers, a recording device and the deform job installed.
class SkinnedMeshRendererTest : public ::testing::Test
{
protected:
    // Device, caps, message handler, scene and services are process-wide, while the fixture object
    // is new for each test, so everything is set afresh here instead of relying on what the
    // previous test left.
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        RegisterRenderingTestClasses();
        CleanupMessageHandler();
        InitializeMessageHandler();
        Renderer::InitializeClass();
        SkinnedMeshRenderer::InitializeClass();
        // Runs after both InitializeClass calls, so whatever handlers they register exist by the
        // time the tables are built.
        BuildMessageHandlerTables();
        DestroyScene();
        CreateScene();
        // The identity transform can outlive a test, so the post-initialisation runs only when
        // there is none yet.
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
        GfxDeviceServices services = {};
        // The other service entries stay zero from the empty initialiser; a test that reaches
        // another service has to fill it in here.
        services.deformSkinnedMeshJob = &DeformSkinnedMeshJob;
        SetGfxDeviceServices(services);
        // Remembers whether a scheduler was there before the test, so that TearDown destroys only
        // one that the test itself created and left running.
        m_HadScheduler = GetJobScheduler() != nullptr;
    }

    void TearDown() override
    {
        // Goes backwards through the creation order, so a renderer is destroyed before the mesh
        // and bones it refers to. Looking each object up by ID skips those that are already gone.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::FindByInstanceID(*it))
                DestroyObjectImmediate(object);
        m_Made.clear();
        // Pending scene updates are flushed while the scene still exists, after the destroyed
        // objects have had their chance to queue some.
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        ResetGfxDeviceServices();
        if (!m_HadScheduler && GetJobScheduler() != nullptr)
            DestroyJobScheduler();
        // The device is a member of the fixture, so the global pointer must be cleared before the
        // fixture dies.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // A bar along +y of `segments` quads' worth of vertex rows (two vertices per row, at x = -0.5
    // and 0.5), skinned to bone 0 below y = 1 and bone 1 above, with identity bind poses.
    Mesh* NewBar(int rows, int bindPoses = 2)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // The ID is noted at once, so TearDown removes the mesh even if the test stops at a failed
        // assertion.
        m_Made.push_back(mesh->GetInstanceID());
        mesh->Reset();
        std::vector<Vector3f> positions, normals;
        std::vector<BoneInfluence> skin;
        for (int r = 0; r < rows; ++r)
            for (int side = 0; side < 2; ++side)
            {
                // Vertex index is row * 2 + side: in a three-row bar, vertex 4 is the left and
                // vertex 5 the right end of row 2. The expected values in the tests depend on this
                // numbering.
                positions.push_back(Vector3f(side == 0 ? -0.5f : 0.5f, float(r), 0));
                normals.push_back(Vector3f(0, 0, -1));
                BoneInfluence influence = {};
                influence.weight[0] = 1.0f;
                // Row 1, exactly at y = 1, already belongs to bone 1. Any bar of two or more rows
                // therefore needs two bones, unless the test rewrites the indices.
                influence.boneIndex[0] = r >= 1 ? 1 : 0;
                skin.push_back(influence);
            }
        std::vector<uint16_t> indices;
        for (int r = 0; r + 1 < rows; ++r)
        {
            // For the first quad v is 0, which gives the triangles 0, 2, 1 and 1, 2, 3. Three rows
            // make two quads, so 12 indices over 6 vertices. The 16-bit indices limit a bar to
            // 32768 rows.
            const uint16_t v = uint16_t(r * 2);
            const uint16_t quad[6] = { v, uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3) };
            indices.insert(indices.end(), quad, quad + 6);
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
        // With identity bind poses a bone's position is simply added to its vertices, as long as
        // the renderer stays at the origin. A count of 0 gives a mesh without bind poses.
        std::vector<Matrix4x4f> poses(static_cast<size_t>(bindPoses));
        mesh->SetBindPoses(poses.data(), uint32_t(poses.size()));
        mesh->RecalculateBounds();
        return mesh;
    }

    Transform& NewBone(const Vector3f& position)
    {
        // The component name list is variadic and must end with nullptr.
        Kesto::GameObject& go = CreateGameObjectWithComponents("Bone", "Transform", nullptr);
        m_Made.push_back(go.GetInstanceID());
        Transform& t = TransformOf(go);
        t.SetPosition(position);
        return t;
    }

    // Makes a renderer that is not yet in the skin list: the frame pass ignores it until the test
    // calls ResumeSkinning. The default quality of 1 fits the bar, whose vertices each have a
    // single influence of weight 1. The same bone may appear more than once in the list.
    SkinnedMeshRenderer& NewRenderer(Mesh* mesh, const std::vector<Transform*>& bones, int quality = 1)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        m_Made.push_back(go.GetInstanceID());
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(go.QueryComponentExactClass(SkinnedMeshRenderer::GetClassIDStatic()));
        dynamic_array<PPtr<Transform>> list(kMemDynamicArray);
        for (Transform* bone : bones)
            list.push_back(PPtr<Transform>(bone));
        renderer.SetBones(list);
        renderer.SetQuality(quality);
        renderer.SetMesh(mesh);
        return renderer;
    }

    static Transform& TransformOf(Kesto::GameObject& go)
    {
        // Dereferences the query result without a check, so the object must have been created with
        // a Transform, as both factories here do.
        return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // The positions the renderer's vertex buffer holds, read through its mapping.
    std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer)
    {
        // Stays empty when there is no buffer yet or the mapping fails, so check the size before
        // indexing the result.
        std::vector<Vector3f> out;
        VBO* vbo = renderer.GetVertexBuffer();
        VertexStreamData mapped = {};
        if (vbo == nullptr || !vbo->MapStream(mapped, 0))
            return out;
        for (uint32_t v = 0; v < mapped.vertexCount; ++v)
        {
            Vector3f p;
            // Reads the position from the start of each vertex, which holds only while position is
            // the first channel of stream 0. The stride steps over the other channels, so wider
            // streams can be read as well.
            memcpy(&p, mapped.buffer + size_t(v) * mapped.stride, sizeof(p));
            out.push_back(p);
        }
        vbo->UnmapStream(0);
        return out;
    }

    RecordingGfxDevice m_Device;
    // Instance IDs instead of pointers, because a test may destroy an object before TearDown gets
    // to it.
    std::vector<int> m_Made;
    bool m_HadScheduler = false;
};

// Uses EXPECT, so all three components are reported and the test goes on. The tolerance is
// absolute: near 204, a value used below, neighbouring floats lie about 1.5e-5 apart, so there the
// match must be exact.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}
}

TEST_F(SkinnedMeshRendererTest, ThePassSkinsVisibleRenderersOnTheWorkers)
{
    // The vertices and the call counts must be the same with no worker thread, with one and with
    // several.
    for (int workers : { 0, 1, 3 })
    {
        if (GetJobScheduler() != nullptr)
            DestroyJobScheduler();
        CreateJobScheduler(workers);
        Transform& lower = NewBone(Vector3f(0, 0, 0));
        Transform& upper = NewBone(Vector3f(0, 0, 0));
        // Moved only after creation but before the pass, which must use the bone's position of
        // that moment.
        upper.SetPosition(Vector3f(3, 0, 0));
        std::vector<SkinnedMeshRenderer*> renderers;
        for (int k = 0; k < 4; ++k)
        {
            SkinnedMeshRenderer& r = NewRenderer(NewBar(3), { &lower, &upper });
            r.ResumeSkinning();
            renderers.push_back(&r);
        }
        ASSERT_EQ(4, SkinnedMeshRenderer::GetSkinListCount());
        m_Device.ClearCalls();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
        // Counted before SkinnedPositions is called, since that maps and unmaps the same buffers.
        EXPECT_EQ(4, m_Device.CountCalls("VBO::MapStream 0"));
        EXPECT_EQ(4, m_Device.CountCalls("VBO::UnmapStream 0")) << "the pass ended with every buffer unmapped";
        for (SkinnedMeshRenderer* r : renderers)
        {
            const std::vector<Vector3f> p = SkinnedPositions(*r);
            ASSERT_EQ(6u, p.size());
            ExpectNear(Vector3f(-0.5f, 0, 0), p[0], "row 0 stays with the lower bone");
            // Vertex 4 is (-0.5, 2, 0) on the bone at x = 3, which gives (2.5, 2, 0).
            ExpectNear(Vector3f(2.5f, 2, 0), p[4], "row 2 follows the upper bone");
            EXPECT_TRUE(r->GetCachedMesh() != nullptr);
        }
        // The renderers live on until TearDown. Without leaving the list here they would still be
        // in it on the next turn, and the count of 4 above would fail.
        for (SkinnedMeshRenderer* r : renderers)
            r->PauseSkinning();
        EXPECT_EQ(0, SkinnedMeshRenderer::GetSkinListCount());
        DestroyJobScheduler();
    }
}

// Covers both reasons for a refusal, unequal counts and a bone index outside the list, which share
// one message. The row with two of each shows that a proper mesh passes without that message.
TEST_F(SkinnedMeshRendererTest, MismatchedBonesAreRefusedWithTheirMessage)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 0, 0));
    struct Row
    {
        int bindPoses;
        int bones;
        bool skinned;
    };
    // Five bind poses and five bones, but bone index 5 used: refused all the same.
    const Row rows[] = { { 3, 2, false }, { 2, 2, true }, { 5, 5, false } };
    for (const Row& row : rows)
    {
        Mesh* mesh = NewBar(3, row.bindPoses);
        if (row.bones == 5)
        {
            dynamic_array<BoneInfluence> skin(kMemTempAlloc);
            skin.assign(mesh->GetSkin().begin(), mesh->GetSkin().end());
            // Vertex 5 is the last one of the bar, so the largest index has to be found over the
            // whole mesh. With five bones the valid indices are 0 to 4, which makes 5 the first
            // bad one.
            skin[5].boneIndex[0] = 5;
            mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
        }
        std::vector<Transform*> bones(size_t(row.bones), &a);
        // Every row must list at least two bones for this write to stay in range.
        bones[1] = &b;
        SkinnedMeshRenderer& r = NewRenderer(mesh, bones);
        LogCapture log;
        SkinMeshInfo info;
        EXPECT_EQ(row.skinned, SkinnedMeshRenderer::PrepareSkinning(r, info, kPositionNormal, 0));
        EXPECT_EQ(!row.skinned, log.Contains("Number of bind poses doesn't match number of bones in skinned mesh."));
        info.Release();
    }
}

// Both counts are 2 here, so only the index check can refuse the mesh; a check of the largest
// index alone would let -3 through.
TEST_F(SkinnedMeshRendererTest, ANegativeBoneIndexCountsAsAMismatch)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Mesh* mesh = NewBar(2, 2);
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    skin.assign(mesh->GetSkin().begin(), mesh->GetSkin().end());
    skin[1].boneIndex[0] = -3;
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    SkinnedMeshRenderer& r = NewRenderer(mesh, { &a, &a });
    LogCapture log;
    SkinMeshInfo info;
    EXPECT_FALSE(SkinnedMeshRenderer::PrepareSkinning(r, info, kPositionNormal, 0));
    EXPECT_TRUE(log.Contains("Number of bind poses doesn't match"));
}

TEST_F(SkinnedMeshRendererTest, ZeroBonesCopyTheVerticesAndAMeshWithoutSkinIsRefusedAtTheDraw)
{
    // A blend-shape-only mesh with no bones: prepared with bone count 0, copied unchanged.
    Mesh* mesh = NewBar(2, 0);
    mesh->SetBoneWeights(nullptr, 0);
    mesh->GetShapes().resize_initialized(1, MeshBlendShape());
    // The shape array and the skin were changed directly on the mesh, so its vertex layout is
    // refreshed before a renderer uses it.
    mesh->RefreshVertexLayout();
    SkinnedMeshRenderer& r = NewRenderer(mesh, {});
    EXPECT_TRUE(SkinnedMeshRenderer::SkinNow(r, kPositionNormal));
    const std::vector<Vector3f> p = SkinnedPositions(r);
    ASSERT_EQ(4u, p.size());
    ExpectNear(Vector3f(0.5f, 1, 0), p[3], "copied as it is");

    // Has neither bone weights nor blend shapes, unlike the mesh above, so the draw logs the
    // message and issues no draw call.
    Mesh* plain = NewBar(2, 0);
    plain->SetBoneWeights(nullptr, 0);
    SkinnedMeshRenderer& bare = NewRenderer(plain, {});
    LogCapture log;
    ChannelAssigns channels;
    m_Device.ClearCalls();
    bare.Render(0, channels);
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_EQ(0, m_Device.CountCalls("VBO::DrawRange"));
}

TEST_F(SkinnedMeshRendererTest, StreamZeroWithOtherChannelsIsReportedAndSkinningGoesOn)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Mesh* mesh = NewBar(2, 1);
    // Every vertex on bone 0, and a colour channel moved into stream 0 with the others.
    dynamic_array<BoneInfluence> skin(kMemTempAlloc);
    skin.assign(mesh->GetSkin().begin(), mesh->GetSkin().end());
    // The bar puts row 1 on bone 1, but this mesh has one bind pose and one bone. Left alone,
    // those indices would make the preparation refuse the mesh before the stream check matters.
    for (BoneInfluence& b : skin)
        b.boneIndex[0] = 0;
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    const uint32_t channels = kPositionNormal | (1u << kShaderChannelColor);
    VertexStreamsLayout oneStream = {};
    oneStream.channelMasks[0] = channels;
    // The vertex count stays the same; only the layout changes, with all three channels
    // interleaved in stream 0. Their bits add up to the mask 7 in the message.
    mesh->ResizeVertices(mesh->GetVertexCount(), channels, oneStream, kVertexChannelsFloat);
    SkinnedMeshRenderer& r = NewRenderer(mesh, { &a });
    a.SetPosition(Vector3f(0, 0, 4));
    LogCapture log;
    ASSERT_TRUE(SkinnedMeshRenderer::SkinNow(r, channels));
    EXPECT_TRUE(log.Contains("Skinned mesh stream should contain only positions, normals and tangents. channelMask was 7"));
    const std::vector<Vector3f> p = SkinnedPositions(r);
    ASSERT_EQ(4u, p.size());
    // Vertex 3 is (0.5, 1, 0), and its bone at z = 4 moves it to (0.5, 1, 4). A wrong stride would
    // show up here, as the colour now sits between the positions.
    ExpectNear(Vector3f(0.5f, 1, 4), p[3], "the portable loop skins the wider stream");
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsAndBoundsFollowTheirRules)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 0, 0));
    Mesh* mesh = NewBar(3, 2);
    mesh->GetShapes().resize_initialized(3, MeshBlendShape());
    mesh->GetShapes()[1].aabbMaxDelta = Vector3f(0, 2, 0);
    SkinnedMeshRenderer& r = NewRenderer(mesh, { &a, &b }, 2);
    // The shapes were resized directly on the mesh, so the handler is called by hand to bring the
    // weight array to the same length.
    r.DidModifyBlendShapeCount();
    ASSERT_EQ(3u, r.GetBlendShapeWeights().size());
    {
        LogCapture log;
        // Index 3 is the first one past the end of three weights: it is logged and no weight
        // changes.
        r.SetBlendShapeWeight(3, 1.0f);
        EXPECT_TRUE(log.Contains("Array index (3) is out of bounds (size=3)"));
        EXPECT_EQ(0.0f, r.GetBlendShapeWeights()[2]);
    }
    r.SetBlendShapeWeight(1, 0.5f);
    EXPECT_TRUE(r.IsBoneDriven()) << "blend-shape weights make the bounds follow the bones";
    r.UpdateTransformInfoAndClearDirty();
    // The bar spans x -0.5..0.5 and y 0..2; the weight raises the top by 1.
    const AABB& local = r.GetTransformInfo().localAABB;
    // The shape's largest delta in y is 2 and its weight 0.5, so the top goes from 2 to 3. The
    // delta only points upwards, so the bottom stays at 0.
    EXPECT_NEAR(3.0f, local.GetMax().y, 1e-5f);
    EXPECT_NEAR(0.0f, local.GetMin().y, 1e-5f);
    EXPECT_NE(0, r.GetTransformInfo().transformType & kNonUniformScaleTransformBit) << "quality 2 adds bit 2";

    r.SetQuality(1);
    r.SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    // No transform has moved since the last update, only the quality and the box have changed, so
    // the change is signalled by hand before the info is updated again.
    r.TransformChanged();
    r.UpdateTransformInfoAndClearDirty();
    EXPECT_EQ(0, r.GetTransformInfo().transformType & kNonUniformScaleTransformBit) << "quality 1 never adds it";
    // The new box reaches y = 1, and the weight of 0.5 times the delta of 2 adds 1. The weight set
    // earlier still counts after the box is replaced.
    EXPECT_NEAR(2.0f, r.GetTransformInfo().localAABB.GetMax().y, 1e-5f) << "the given box plus the shape's delta";
}

TEST_F(SkinnedMeshRendererTest, AScaledRendererKeepsAWorldMatrixWithoutScale)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 0, 0));
    SkinnedMeshRenderer& r = NewRenderer(NewBar(3, 2), { &a, &b });
    r.GetTransform().SetLocalScale(Vector3f(1, 3, 1));
    r.GetTransform().SetPosition(Vector3f(1, 2, 3));
    r.UpdateTransformInfoAndClearDirty();
    const Matrix4x4f& world = r.GetTransformInfo().worldMatrix;
    // Get takes row, then column: (1, 1) would be 3 if the y scale were kept, and (1, 3) is the y
    // translation.
    EXPECT_FLOAT_EQ(1.0f, world.Get(1, 1)) << "the scale lives in the bone matrices";
    EXPECT_FLOAT_EQ(2.0f, world.Get(1, 3));
}

TEST_F(SkinnedMeshRendererTest, UpdateWhenOffscreenReportsTheBonesBoundsInTheRootFrame)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(10, 0, 0));
    SkinnedMeshRenderer& r = NewRenderer(NewBar(3, 2), { &a, &b });
    // No root bone is set, so the renderer's own transform is the root frame. The bones stay at z
    // = 0 in the world, which is -5 seen from z = 5.
    r.GetTransform().SetPosition(Vector3f(0, 0, 5));
    r.SetUpdateWhenOffscreen(true);
    const AABB local = r.GetLocalAABB();
    // Bone 1 carries rows 1 and 2 to x 9.5..10.5: x spans -0.5..10.5, z is -5 in the root frame.
    EXPECT_NEAR(10.5f, local.GetMax().x, 1e-4f);
    EXPECT_NEAR(-0.5f, local.GetMin().x, 1e-4f);
    EXPECT_NEAR(-5.0f, local.GetCenter().z, 1e-4f);
}

TEST_F(SkinnedMeshRendererTest, ARendererThatBecameVisibleIsSkinnedAtItsFirstDraw)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 1, 0));
    SkinnedMeshRenderer& r = NewRenderer(NewBar(3, 2), { &a, &b });
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
    EXPECT_EQ(nullptr, r.GetVertexBuffer()) << "not visible: the pass leaves it alone";
    r.ResumeSkinning();
    ChannelAssigns channels;
    m_Device.ClearCalls();
    // No pass runs between ResumeSkinning and this draw, so the draw has to skin the renderer
    // itself, hence exactly one mapping.
    r.Render(0, channels);
    EXPECT_EQ(1, m_Device.CountCalls("VBO::MapStream 0"));
    EXPECT_EQ(1, m_Device.CountCalls("VBO::DrawRange 0 12 0 0 6"));
    // Vertex 5 is (0.5, 2, 0) and its bone adds 1 in y.
    ExpectNear(Vector3f(0.5f, 3, 0), SkinnedPositions(r)[5], "skinned before the draw");
    // Drops the mapping made by SkinnedPositions just above, which would otherwise be counted
    // against the second draw.
    m_Device.ClearCalls();
    r.Render(0, channels);
    EXPECT_EQ(0, m_Device.CountCalls("VBO::MapStream 0")) << "the second draw uses the pass's vertices";
}

TEST_F(SkinnedMeshRendererTest, AMeshEditWaitsForTheRunningPass)
{
    CreateJobScheduler(3);
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 5, 0));
    std::vector<SkinnedMeshRenderer*> renderers;
    for (int k = 0; k < 8; ++k)
    {
        renderers.push_back(&NewRenderer(NewBar(200, 2), { &a, &b }));
        // Skinning once up front gives each renderer its cached mesh and vertex buffer before the
        // jobs are queued by hand.
        ASSERT_TRUE(SkinnedMeshRenderer::SkinNow(*renderers.back(), kPositionNormal));
    }
    // Queue the jobs by hand and change a mesh before the pass ends: the change waits on the
    // fence the mesh holds, so every job has written its vertices by then.
    GfxDevice& device = GetGfxDevice();
    // The number is taken before any job is queued, because each dispatch passes on the fence that
    // only InsertCPUFence at the end puts in.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(int(renderers.size()));
    // Sized once, so the elements never move while jobs are queued, and it lives past EndSkinning.
    std::vector<SkinMeshInfo> infos(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        ASSERT_TRUE(SkinnedMeshRenderer::PrepareDeviceSkinning(*renderers[i], infos[i], kPositionNormal, 8));
        // The 8 is kSkinAllowDevice. It only permits device skinning, which this test never
        // enables on the device, so the vertices go through mapped buffers.
        SkinnedMeshRenderer::DispatchSkinning(*renderers[i], infos[i], false, fence, 8);
    }
    Mesh* edited = renderers[0]->GetCachedMesh();
    m_Device.ClearCalls();
    edited->SetBoneWeights(nullptr, 0);
    EXPECT_EQ(1, m_Device.CountCalls("WaitOnCPUFence"));
    for (SkinnedMeshRenderer* r : renderers)
        ExpectNear(Vector3f(0.5f, 199 + 5, 0), SkinnedPositions(*r)[399], "written before the edit went on");
    // Clears the unmaps made by SkinnedPositions, so the eight counted below come from ending the
    // pass, one per renderer.
    m_Device.ClearCalls();
    device.EndSkinning();
    device.InsertCPUFence();
    EXPECT_EQ(8, m_Device.CountCalls("VBO::UnmapStream 0"));
}

TEST_F(SkinnedMeshRendererTest, BakingUsesTheRenderersOwnTransformAndKeepsTheRootBone)
{
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 0, 3));
    Transform& root = NewBone(Vector3f(50, 0, 0));
    SkinnedMeshRenderer& r = NewRenderer(NewBar(3, 2), { &a, &b });
    r.SetRootBone(PPtr<Transform>(&root));
    r.GetTransform().SetPosition(Vector3f(1, 0, 0));
    Mesh* baked = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    m_Made.push_back(baked->GetInstanceID());
    baked->Reset();
    SkinnedMeshRenderer::BakeMesh(r, *baked);
    EXPECT_EQ(root.GetInstanceID(), r.GetRootBone().GetInstanceID());
    // Must stop the test on a mismatch, because GetVertices below writes into an array of exactly
    // six elements.
    ASSERT_EQ(6u, baked->GetVertexCount());
    EXPECT_TRUE(baked->GetSkin().empty());
    std::vector<Vector3f> p(6);
    baked->GetVertices(p.data());
    // Vertex 4 is (-0.5, 2, 0); its bone adds 3 in z and the renderer at x = 1 takes 1 away,
    // giving (-1.5, 2, 3). Relative to the root bone x would be -50.5.
    ExpectNear(Vector3f(-0.5f - 1, 2, 3), p[4], "relative to the renderer, not the root bone");
    EXPECT_EQ(r.GetCachedMesh()->GetIndexBuffer().size(), baked->GetIndexBuffer().size());
}

TEST_F(SkinnedMeshRendererTest, DeviceSkinningRunsWhenTheDeviceAndSettingAllowIt)
{
    // The device supports it in both rows, so the player setting alone decides the outcome.
    m_Device.SetGPUSkinningSupported(true);
    PlayerSettings* settings =
        static_cast<PlayerSettings*>(Object::CreateByClassID(PlayerSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    settings->Reset();
    // The manager slot is global, so its former content is kept and put back before the test's
    // settings are destroyed.
    Object* previous = GetManagerByIndex(kPlayerSettings);
    SetManagerByIndex(kPlayerSettings, settings);
    Transform& a = NewBone(Vector3f(0, 0, 0));
    Transform& b = NewBone(Vector3f(0, 1, 0));
    struct Row
    {
        bool setting;
        bool gpu;
    };
    for (const Row& row : { Row { false, false }, Row { true, true } })
    {
        settings->gpuSkinning = row.setting;
        SkinnedMeshRenderer& r = NewRenderer(NewBar(3, 2), { &a, &b });
        r.AwakeAfterLoad(0);
        // Expected in both rows: the device skinning info exists even while the setting is off, so
        // its presence alone does not mean that the device does the skinning.
        ASSERT_NE(nullptr, r.GetDeviceSkinningInfo());
        EXPECT_EQ(row.gpu, SkinnedMeshRenderer::UseDeviceSkinning(r));
        r.ResumeSkinning();
        m_Device.ClearCalls();
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1);
        EXPECT_EQ(row.gpu ? 1 : 0, m_Device.CountCalls("SkinOnGPU 1")) << "the last device-skinned renderer is flagged";
        // The 2 is the number of bones. The two ways exclude each other: poses are uploaded or the
        // buffer is mapped, never both for one renderer.
        EXPECT_EQ(row.gpu ? 1 : 0, m_Device.CountCalls("UpdateSkinBonePoses 2"));
        EXPECT_EQ(row.gpu ? 0 : 1, m_Device.CountCalls("VBO::MapStream 0"));
        // The cloth pass (mode 0) never skins on the device, and SkinNow (flags 0) neither.
        m_Device.ClearCalls();
        SkinnedMeshRenderer::SkinNow(r, kPositionNormal);
        EXPECT_EQ(0, m_Device.CountCalls("SkinOnGPU"));
        // Takes the renderer out of the skin list, so the pass in the next row handles only that
        // row's renderer.
        r.PauseSkinning();
    }
    SetManagerByIndex(kPlayerSettings, previous);
    DestroySingleObject(settings);
}
