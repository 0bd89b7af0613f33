/*
 * Tests skinned cloth on small two-bone bars, from creation and fading to the hand-over of
 * vertices and the read back after the physics step. The fixture fixes the frame time and plugs in
 * the skinning job, so the tests can compare real vertex output with worked numbers. Objects are
 * recorded by instance ID as they are made, and destroyed before the cloth scenes and the physics
 * manager go. A test advances time with Frame, then calls LateUpdate or PhysicsBeforeRender, which
 * work with that time.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Threads/JobScheduler.h"

using Kesto::SkinnedCloth;

namespace
{
// Skinned bars with a skinned cloth each, over a recording device, with the physics classes.
class SkinnedClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        PhysicsTest::SetUp();
        SkinnedMeshRenderer::InitializeClass();
        DestroyScene();
        CreateScene();
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
        GfxDeviceServices services = {};
        // Skinning reaches the deform job through this table; the tests need it to fill the
        // skinned output they read.
        services.deformSkinnedMeshJob = &DeformSkinnedMeshJob;
        SetGfxDeviceServices(services);
        // Remembered so that TearDown destroys a scheduler only if the test brought it in.
        m_HadScheduler = GetJobScheduler() != nullptr;
        // Each frame then lasts 1/20 = 0.05 s whatever the real clock says, which the fade and
        // velocity numbers below rely on.
        GetTimeManager().SetCaptureFramerate(20);
    }

    void TearDown() override
    {
        GetTimeManager().SetCaptureFramerate(0);
        // Newest first, and looked up by ID, so an object that is already gone is skipped and no
        // stale pointer is used.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::FindByInstanceID(*it))
                DestroyObjectImmediate(object);
        m_Made.clear();
        // Follows the destruction of the objects, since their cloths live in these scenes.
        ReleaseClothScenes();
        PhysicsTest::TearDown();
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        ResetGfxDeviceServices();
        if (!m_HadScheduler && GetJobScheduler() != nullptr)
            DestroyJobScheduler();
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // A bar of `rows` vertex rows along +y (x = -0.5 and 0.5), bone 0 below y = 1, bone 1 above.
    Mesh* NewBar(int rows)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        m_Made.push_back(mesh->GetInstanceID());
        mesh->Reset();
        std::vector<Vector3f> positions, normals;
        std::vector<BoneInfluence> skin;
        for (int r = 0; r < rows; ++r)
            for (int side = 0; side < 2; ++side)
            {
                // Row r owns vertices 2r (left) and 2r + 1 (right), so 3 rows give 6 vertices, and
                // 6 particles in the tests below.
                positions.push_back(Vector3f(side == 0 ? -0.5f : 0.5f, float(r), 0));
                normals.push_back(Vector3f(0, 0, -1));
                BoneInfluence influence = {};
                influence.weight[0] = 1.0f;
                influence.boneIndex[0] = r >= 1 ? 1 : 0;
                skin.push_back(influence);
            }
        std::vector<uint16_t> indices;
        for (int r = 0; r + 1 < rows; ++r)
        {
            const uint16_t v = uint16_t(r * 2);
            // Two triangles between a row and the next: for v = 0 they are 0, 2, 1 and 1, 2, 3,
            // both wound the same way.
            const uint16_t quad[6] = { v, uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 3) };
            indices.insert(indices.end(), quad, quad + 6);
        }
        mesh->SetVertices(positions.data(), uint32_t(positions.size()));
        mesh->SetNormals(normals.data(), uint32_t(normals.size()));
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
        mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
        std::vector<Matrix4x4f> poses(2);
        mesh->SetBindPoses(poses.data(), uint32_t(poses.size()));
        mesh->RecalculateBounds();
        return mesh;
    }

    Transform& NewBone(const Vector3f& position)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Bone", "Transform", nullptr);
        m_Made.push_back(go.GetInstanceID());
        Transform& t = TransformOf(go);
        t.SetPosition(position);
        return t;
    }

    // A skinned bar whose upper bone sits at `upper`, with a skinned cloth on it.
    SkinnedCloth& NewClothedBar(int rows, const Vector3f& upper, SkinnedMeshRenderer** rendererOut = nullptr)
    {
        Transform& a = NewBone(Vector3f(0, 0, 0));
        Transform& b = NewBone(upper);
        Kesto::GameObject& go = CreateGameObjectWithComponents("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        m_Made.push_back(go.GetInstanceID());
        SkinnedMeshRenderer& renderer =
            *static_cast<SkinnedMeshRenderer*>(go.QueryComponentExactClass(SkinnedMeshRenderer::GetClassIDStatic()));
        dynamic_array<PPtr<Transform>> list(kMemDynamicArray);
        list.push_back(PPtr<Transform>(&a));
        list.push_back(PPtr<Transform>(&b));
        renderer.SetBones(list);
        renderer.SetQuality(1);
        // The mesh has to be there before the cloth is built, because Create gives up without one.
        renderer.SetMesh(NewBar(rows));
        renderer.ResumeSkinning();
        SkinnedCloth* cloth =
            static_cast<SkinnedCloth*>(Object::CreateByClassID(SkinnedCloth::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // Attached before it is awakened: the cloth finds its renderer, and through it the mesh,
        // by way of the game object.
        cloth->Reset();
        go.AddComponentInternal(cloth);
        cloth->AwakeAfterLoad(0);
        if (rendererOut != nullptr)
            *rendererOut = &renderer;
        return *cloth;
    }

    // The default stride is a position and a normal of 12 bytes each. The loop condition leaves
    // out a tail too short for a whole position.
    static std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer, int stride = 24)
    {
        std::vector<Vector3f> out;
        const dynamic_array<uint8_t>& bytes = renderer.GetSkinnedOutput();
        for (size_t at = 0; at + sizeof(Vector3f) <= bytes.size(); at += size_t(stride))
        {
            Vector3f p;
            memcpy(&p, bytes.data() + at, sizeof(p));
            out.push_back(p);
        }
        return out;
    }

    // Moves the clock on by one frame. LateUpdate reads the same delta from the time manager, so a
    // test can use the returned value for its own motion.
    static float Frame()
    {
        GetTimeManager().Update();
        return GetTimeManager().GetDeltaTime();
    }

    RecordingGfxDevice m_Device;
    bool m_HadScheduler = false;
};

TEST_F(SkinnedClothTest, TheClothLivesInAClothSceneAndTheCoefficientsFadeIn)
{
    SkinnedMeshRenderer* renderer = nullptr;
    SkinnedCloth& cloth = NewClothedBar(3, Vector3f(2, 0, 0), &renderer);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(renderer->GetCloth(), &cloth);
    EXPECT_NE(GetDynamicsScene(), cloth.GetKitScene());
    EXPECT_TRUE(IsLivePhysicsScene(cloth.GetKitScene()));
    EXPECT_NE(cloth.GetKitScene(), m_Manager->GetClothScene()) << "an empty scene of the pool comes before a loaded one";
    EXPECT_TRUE(cloth.GetKitCloth()->getFlags() & PhysicsKit::kClothDisableCollision);
    // Three rows of two vertices, with one coefficient each. Nothing was set, so the last entry
    // shows the defaults that growing the array fills in.
    ASSERT_EQ(6u, cloth.GetCoefficients().size());
    const Kesto::ClothConstrainCoefficients& c = cloth.GetCoefficients()[5];
    EXPECT_EQ(0.05f, c.maxDistance);
    EXPECT_EQ(0.0f, c.maxDistanceBias);
    EXPECT_EQ(0.5f, c.collisionSphereRadius);
    EXPECT_EQ(0.0f, c.collisionSphereDistance);

    // An invisible renderer suspends its cloth.
    renderer->PauseSkinning();
    EXPECT_EQ(1, cloth.GetSuspendCount());
    renderer->ResumeSkinning();
    EXPECT_EQ(0, cloth.GetSuspendCount());

    // A new cloth fades in over 0.1 s; fading out over 2 s halves after 1 s and disables.
    cloth.SetEnabled(false);
    cloth.SetEnabled(true);
    EXPECT_EQ(0.0f, cloth.GetBlendWeight());
    float time = 0;
    // Two frames of 0.05 s add 0.5 each. The small margin keeps rounding in the summed time from
    // running a third frame.
    while (time < 0.1f - 1e-4f)
    {
        time += Frame();
        cloth.LateUpdate();
    }
    EXPECT_EQ(1.0f, cloth.GetBlendWeight());
    cloth.SetEnabledFading(false, 2);
    time = 0;
    // Each frame takes off 0.05 / 2 = 0.025, so 20 frames bring the weight from 1 to 0.5.
    while (time < 1.0f - 1e-4f)
    {
        time += Frame();
        cloth.LateUpdate();
    }
    EXPECT_NEAR(0.5f, cloth.GetBlendWeight(), 1e-3f);
    // The limit of 3 s ends the loop even if the cloth never disables itself.
    while (cloth.GetEnabled() && time < 3)
    {
        time += Frame();
        cloth.LateUpdate();
    }
    EXPECT_FALSE(cloth.GetEnabled());
    // The tolerance allows one extra frame of 0.05 s, should rounding leave a tiny weight after
    // the fortieth.
    EXPECT_NEAR(2.0f, time, 0.06f);
    EXPECT_EQ(nullptr, renderer->GetCloth()) << "a disabled cloth is handed no vertices";
    // Enabling with no fade time reaches the full coefficients at the next late update.
    cloth.SetEnabledFading(true, 0);
    EXPECT_TRUE(cloth.GetEnabled());
    // The fade call only sets target and time; the weight changes in LateUpdate.
    Frame();
    cloth.LateUpdate();
    EXPECT_EQ(1.0f, cloth.GetBlendWeight());
}

TEST_F(SkinnedClothTest, AConstantRootVelocityAddsOnlyTheVelocityTerm)
{
    SkinnedMeshRenderer* renderer = nullptr;
    SkinnedCloth& cloth = NewClothedBar(3, Vector3f(2, 0, 0), &renderer);
    Transform& root = renderer->GetRootTransform();
    const Vector3f velocity(3, 0, 0);
    PhysicsKit::Vec3 a;
    // The first frame also carries the jump from rest, about -60 on x with 0.05 s frames. Each
    // pass overwrites the result, so only the last frame is checked, when the velocity has long
    // been steady.
    for (int frame = 0; frame < 4; ++frame)
    {
        const float dt = Frame();
        // Moved by the same delta that LateUpdate divides by, so the velocity it finds is 3 again,
        // with the sign turned. Then 0.5 * 3 * -3 = -4.5 is expected.
        root.SetPosition(root.GetPosition() + velocity * dt);
        cloth.LateUpdate();
        a = cloth.GetKitCloth()->getExternalAcceleration();
    }
    // v = -velocity: 0.5 * |v| * v, no acceleration term once the velocity holds.
    EXPECT_NEAR(-0.5f * 3 * 3, a.x, 1e-2f);
    EXPECT_NEAR(0.0f, a.y, 1e-4f);
}

TEST_F(SkinnedClothTest, HandOverPlacesTheParticlesReadBackWritesTheBufferAndAMeshChangeRebuilds)
{
    SkinnedMeshRenderer* renderer = nullptr;
    SkinnedCloth& cloth = NewClothedBar(3, Vector3f(2, 0, 0), &renderer);
    Frame();
    // Needed for more than the flag check: it lifts the blend weight from 0 to 0.05 / 0.1 = 0.5.
    // At weight 0 the particles would be held on the skinned positions and the later check for
    // movement could not pass.
    cloth.LateUpdate();
    EXPECT_TRUE(cloth.IsFirstUpdate());
    dynamic_array<SkinnedMeshRenderer*> list(kMemTempAlloc);
    // Skinning the mesh hands its vertices to the cloth, which clears the first-update flag.
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, &list);
    ASSERT_EQ(1u, list.size());
    EXPECT_FALSE(cloth.IsFirstUpdate());
    // A copy of the output before the step; the read back overwrites the renderer's buffer.
    const std::vector<Vector3f> skinned = SkinnedPositions(*renderer);
    ASSERT_EQ(6u, skinned.size());
    std::vector<Vector3f> particles(6);
    // The stride of 12 is a tightly packed Vector3f.
    cloth.GetKitCloth()->getPositions(particles.data(), 12);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(skinned[size_t(i)], particles[size_t(i)]) << "the first hand-over teleports particle " << i;
    list.clear();

    // The frame's cloth step: within the maximum distance of the skinned positions.
    m_Manager->PhysicsBeforeRender();
    const std::vector<Vector3f> simulated = SkinnedPositions(*renderer);
    bool moved = false;
    for (int i = 0; i < 6; ++i)
    {
        const Vector3f d = simulated[size_t(i)] - skinned[size_t(i)];
        // The limit is the faded one, 0.05 * 0.5 = 0.025, plus a little for rounding.
        EXPECT_LE(Magnitude(d), cloth.GetCoefficients()[size_t(i)].maxDistance * cloth.GetBlendWeight() + 1e-4f);
        moved = moved || Magnitude(d) > 0;
    }
    // Without this the distance check would also pass if the step or the read back did nothing.
    EXPECT_TRUE(moved) << "gravity pulled the particles";

    // Nothing tells the cloth about the new mesh. It notices at the next hand-over, when the mesh
    // differs from the one it was built for, and rebuilds with 4 * 2 = 8 particles.
    renderer->SetMesh(NewBar(4));
    m_Manager->PhysicsBeforeRender();
    EXPECT_EQ(8u, cloth.GetSimulatedVertexCount()) << "rebuilt for the new vertex count";
    EXPECT_EQ(8u, cloth.GetCoefficients().size());
}

TEST_F(SkinnedClothTest, ClothsReadBackWithZeroOneAndThreeWorkersGiveTheSameVertices)
{
    std::vector<std::vector<Vector3f>> results;
    for (int workers : { 0, 1, 3 })
    {
        // Each run gets its own scheduler, physics manager and cloth scenes, so that the number of
        // workers is the only difference between runs.
        if (GetJobScheduler() != nullptr)
            DestroyJobScheduler();
        CreateJobScheduler(workers);
        DestroyTestPhysicsManager(m_Manager);
        m_Manager = CreateTestPhysicsManager();
        ReleaseClothScenes();
        // The cloths draw random accelerations, so each run has to begin at the same place in the
        // sequence. The draws happen in LateUpdate, called below in a fixed order on the test's
        // thread.
        Kesto::Cloth::ResetRandom();
        std::vector<SkinnedMeshRenderer*> renderers;
        std::vector<SkinnedCloth*> cloths;
        for (int k = 0; k < 8; ++k)
        {
            SkinnedMeshRenderer* renderer = nullptr;
            // The upper bone moves out by k, so the eight bars have different shapes and a mix-up
            // between cloths would show in the vertices.
            cloths.push_back(&NewClothedBar(6, Vector3f(float(k), 0, 0), &renderer));
            cloths.back()->SetRandomAcceleration(Vector3f(1, 1, 1));
            // Half of them collide with themselves.
            cloths.back()->SetSelfCollision(k % 2 == 0);
            renderers.push_back(renderer);
        }
        for (int frame = 0; frame < 6; ++frame)
        {
            // All late updates come before the step, so each cloth enters it with this frame's
            // acceleration and blend weight.
            Frame();
            for (SkinnedCloth* cloth : cloths)
                cloth->LateUpdate();
            m_Manager->PhysicsBeforeRender();
        }
        std::vector<Vector3f> all;
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            const std::vector<Vector3f> p = SkinnedPositions(*renderer);
            all.insert(all.end(), p.begin(), p.end());
        }
        results.push_back(all);
        // Destroyed within the loop, so the next run does not simulate the cloths of this one too.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = Object::FindByInstanceID(*it))
                DestroyObjectImmediate(object);
        m_Made.clear();
    }
    // Eight bars of 6 * 2 = 12 vertices, 96 in all; it keeps the comparison from passing on empty
    // output.
    ASSERT_EQ(8u * 12u, results[0].size());
    for (size_t run = 1; run < results.size(); ++run)
        for (size_t i = 0; i < results[0].size(); ++i)
        {
            // Compared without a tolerance: the number of workers may not change the result even
            // in the last digit.
            EXPECT_EQ(results[0][i].x, results[run][i].x) << run << " " << i;
            EXPECT_EQ(results[0][i].y, results[run][i].y) << run << " " << i;
            EXPECT_EQ(results[0][i].z, results[run][i].z) << run << " " << i;
        }
}
}

namespace
{
TEST_F(SkinnedClothTest, TheStepScalesTheAccelerationForItselfOnly)
{
    SkinnedCloth& cloth = NewClothedBar(3, Vector3f(2, 0, 0));
    // Frames shorter than the fixed step scale the step's acceleration by fixed / smoothed.
    GetTimeManager().SetCaptureFramerate(100);
    // Set on the kit's cloth directly. LateUpdate is left out of the loop because it would replace
    // this value.
    cloth.GetKitCloth()->setExternalAcceleration(PhysicsKit::Vec3(1, 2, 3));
    for (int frame = 0; frame < 5; ++frame)
    {
        Frame();
        m_Manager->PhysicsBeforeRender();
    }
    // A scale left behind by a step would build up over the five frames, so the exact values show
    // that each step put the acceleration back.
    const PhysicsKit::Vec3 a = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(1.0f, a.x);
    EXPECT_EQ(2.0f, a.y);
    EXPECT_EQ(3.0f, a.z);
}
}
