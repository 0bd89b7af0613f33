/*
 * Exercises renderers against a recording device: scene registration, culling and visibility
 * events, material and subset lists, static batch and scaled-mesh bounds, and the box helpers.
 * Tests build their objects through the fixture, which notes instance IDs and destroys what is
 * left in TearDown. A new renderer becomes a scene node only when
 * Renderer::FlushPendingSceneUpdates runs, so tests that cull or count nodes flush first. Class
 * registration is shared by the whole process, while the device, message handler and scene are set
 * up anew for each test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
// The engine's classes with the renderers, a fresh culling scene and pending list per test.
class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGraphicsCaps();
        SetGfxDevice(&m_Device);
        // Registered classes outlive a test, so this block is skipped once MeshRenderer is known.
        // The installs come before RegisterAllClasses because they replace the entries it
        // registers from.
        if (Object::FindClassInfo(MeshRenderer::GetClassIDStatic()) == nullptr)
        {
            InstallMeshClassImplementation();
            InstallRendererClassImplementations();
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        // The message handler is torn down and created again, so the three InitializeClass calls
        // are repeated on the new one before its tables are built.
        CleanupMessageHandler();
        InitializeMessageHandler();
        Renderer::InitializeClass();
        MeshRenderer::InitializeClass();
        MeshFilter::InitializeClass();
        BuildMessageHandlerTables();
        // Some tests compare scene handles with literal values such as 0 and 2, which works only
        // in a scene that starts without nodes.
        DestroyScene();
        CreateScene();
        if (Renderer::GetIdentityTransform() == nullptr)
            Renderer::PostInitializeClass();
    }

    // Objects are looked up by instance ID, not kept as pointers, because a test may already have
    // destroyed one, as the scaled-copy test does with its mesh. The lookup then gives null and
    // the entry is skipped.
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = Object::FindByInstanceID(id))
                DestroyObjectImmediate(object);
        m_Made.clear();
        // With the objects gone, the pending list is emptied before the scene is destroyed, so
        // nothing queued by this test reaches the next test's scene.
        Renderer::FlushPendingSceneUpdates();
        DestroyScene();
        // The device is a member of the fixture, so the global pointer has to be cleared before
        // the fixture goes away.
        SetGfxDevice(nullptr);
        ResetGraphicsCaps();
    }

    // Two vertices at opposite corners of a unit cube are enough for the bounds and vertex-copy
    // checks. The local box is set by hand to match them: centre 0, half-size 0.5. The second
    // normal, (0, 1, 1), is deliberately not of unit length here, which lets the scaling test see
    // whether a scaled copy normalizes it.
    Mesh* NewCube()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        m_Made.push_back(mesh->GetInstanceID());
        mesh->ResizeVerticesWithDefaultLayouts(2, (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal));
        StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> n = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        p[0] = Vector3f(-0.5f, -0.5f, -0.5f);
        p[1] = Vector3f(0.5f, 0.5f, 0.5f);
        n[0] = Vector3f(1, 0, 0);
        n[1] = Vector3f(0, 1, 1);
        mesh->SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        return mesh;
    }

    // The mesh is given to the filter, which passes it on to the renderer; without one the filter
    // stays empty. The game object owns the returned renderer, so only the object's ID goes on the
    // cleanup list.
    MeshRenderer& NewRenderer(const Vector3f& position, Mesh* mesh = nullptr)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Renderer", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_Made.push_back(go.GetInstanceID());
        TransformOf(go).SetPosition(position);
        if (mesh != nullptr)
            static_cast<MeshFilter*>(go.QueryComponentExactClass(MeshFilter::GetClassIDStatic()))->SetSharedMesh(mesh);
        return *static_cast<MeshRenderer*>(go.QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
    }

    // The lookup result is dereferenced unchecked, so the object must have a Transform that can be
    // found. The test that breaks this reference calls here beforehand.
    static Transform& TransformOf(Kesto::GameObject& go)
    {
        return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    }

    // A camera at the origin looking down -z, 90 degrees wide.
    static SceneCullingParameters Frustum()
    {
        SceneCullingParameters params;
        Matrix4x4f projection;
        // With 90 degrees and aspect 1 the view is as wide to each side as it is deep: at z = -5
        // it reaches from x = -5 to 5, so the renderers the tests place at x = 0 to 3 are inside.
        projection.SetPerspective(90.0f, 1.0f, 0.3f, 100.0f);
        ExtractProjectionPlanes(projection, params.cullingPlanes);
        params.cullingPlaneCount = 6;
        // The camera sits at the origin without rotation, so its view matrix is the identity and
        // the projection alone takes world space to clip space.
        params.worldToClipMatrix = projection;
        return params;
    }

    // The user data is the vector that Cull passes in. Returning true accepts the node, and it is
    // acceptance that the visibility events follow.
    static bool AcceptAll(void* userData, const SceneNode& node, const AABB&)
    {
        static_cast<std::vector<BaseRenderer*>*>(userData)->push_back(node.renderer);
        return true;
    }

    // The size of the result is the number of accepted nodes. Nodes rejected by the planes, the
    // layer mask or the layer distances never reach the callback.
    std::vector<BaseRenderer*> Cull(SceneCullingParameters params = Frustum())
    {
        std::vector<BaseRenderer*> seen;
        GetScene().CullRenderers(params, &AcceptAll, &seen, nullptr);
        return seen;
    }

    RecordingGfxDevice m_Device;
    std::vector<int> m_Made;
};

// Counts what a renderer's listeners hear, in order.
struct EventLog
{
    std::vector<int> events;
    // The user data is the log itself. The tests read event 0 as became visible and 1 as became
    // invisible.
    static void Heard(void* userData, void*, int event) { static_cast<EventLog*>(userData)->events.push_back(event); }
};
}

TEST_F(RendererTest, RegistrationWaitsForTheFlushAndRemovalIsImmediate)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, -5), NewCube());
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_TRUE(renderer.IsSceneUpdatePending());
    Renderer::FlushPendingSceneUpdates();
    ASSERT_TRUE(renderer.IsInScene());
    EXPECT_EQ(1, GetScene().GetNodeCount());

    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(0, GetScene().GetNodeCount());
    // Enabling again only queues the renderer, just as creation did, so it stays out of the scene
    // until the next flush.
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::FlushPendingSceneUpdates();
    EXPECT_TRUE(renderer.IsInScene());

    // An inactive object never registers, even enabled.
    renderer.GetGameObject().Deactivate();
    // Flushing while the object is inactive shows that the renderer's own enabled flag is not
    // enough to have it added.
    Renderer::FlushPendingSceneUpdates();
    EXPECT_FALSE(renderer.IsInScene());
    renderer.GetGameObject().Activate();
    EXPECT_FALSE(renderer.IsInScene());
    Renderer::FlushPendingSceneUpdates();
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererTest, RemovingANodeMovesTheLastOneInAndTellsItsRenderer)
{
    Mesh* cube = NewCube();
    MeshRenderer& a = NewRenderer(Vector3f(0, 0, -5), cube);
    MeshRenderer& b = NewRenderer(Vector3f(1, 0, -5), cube);
    MeshRenderer& c = NewRenderer(Vector3f(2, 0, -5), cube);
    Renderer::FlushPendingSceneUpdates();
    MeshRenderer* all[3] = { &a, &b, &c };
    MeshRenderer* atFirst = nullptr;
    MeshRenderer* atLast = nullptr;
    // The handles are searched for, so the test does not depend on the order in which the flush
    // adds the three renderers.
    for (MeshRenderer* r : all)
    {
        if (r->GetSceneHandle() == 0)
            atFirst = r;
        if (r->GetSceneHandle() == 2)
            atLast = r;
    }
    ASSERT_TRUE(atFirst != nullptr && atLast != nullptr);
    // Nodes stay contiguous: with handles 0, 1 and 2, removing 0 moves node 2 into slot 0. Its
    // renderer must learn the new handle, or its own later removal would name the wrong slot.
    atFirst->SetEnabled(false);
    EXPECT_EQ(2, GetScene().GetNodeCount());
    EXPECT_EQ(0, atLast->GetSceneHandle());
    EXPECT_EQ(static_cast<BaseRenderer*>(atLast), GetScene().GetNode(0).renderer);

    LogCapture log;
    // Two nodes are left, so handle 7 names none of them; the call returns null and logs.
    EXPECT_EQ(nullptr, GetScene().RemoveRenderer(7));
    EXPECT_TRUE(log.Contains("Invalid SceneHandle"));
}

TEST_F(RendererTest, RemovalsWhileLockedWaitAndRunHighestFirstOncePerHandle)
{
    Mesh* cube = NewCube();
    MeshRenderer* renderers[4];
    for (int i = 0; i < 4; ++i)
        renderers[i] = &NewRenderer(Vector3f(float(i), 0, -5), cube);
    Renderer::FlushPendingSceneUpdates();
    CullingScene& scene = GetScene();
    // While the scene is locked, an add is refused with the invalid handle and a removal is only
    // noted, which is why the count is still 4 after three calls.
    scene.SetLocked(true);
    EXPECT_EQ(kInvalidSceneHandle, scene.AddRenderer(renderers[0]));
    // Handle 1 is requested twice but may be removed only once. Highest first matters because the
    // last node fills each hole: removing 3 leaves 0, 1 and 2, then removing 1 moves node 2 into
    // slot 1. Starting with 1 would move node 3 into slot 1, and the noted handle 3 would then be
    // past the end.
    scene.RemoveRenderer(1);
    scene.RemoveRenderer(3);
    scene.RemoveRenderer(1);
    EXPECT_EQ(4, scene.GetNodeCount());
    // Nodes waiting for removal are not culled.
    scene.SetLocked(false);
    EXPECT_EQ(2u, Cull().size());
    scene.ProcessPendingRemovals();
    EXPECT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(0, scene.GetPendingRemovalCount());
    // Each remaining renderer must hold the index of its own node, which also proves that the
    // moved one was told its new slot.
    for (int i = 0; i < scene.GetNodeCount(); ++i)
        EXPECT_EQ(i, static_cast<Renderer*>(scene.GetNode(i).renderer)->GetSceneHandle());
}

TEST_F(RendererTest, VisibilityNotificationsFollowTheFrames)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, -5), NewCube());
    Renderer::FlushPendingSceneUpdates();
    EventLog log;
    renderer.AddEvent(&EventLog::Heard, &log);

    // Two frames in view: one became-visible, no became-invisible.
    for (int frame = 0; frame < 2; ++frame)
    {
        // The frame is culled twice before EndFrameVisibility closes it, so neither a second cull
        // nor a second frame may repeat event 0.
        EXPECT_EQ(1u, Cull().size());
        Cull();
        GetScene().EndFrameVisibility();
    }
    EXPECT_EQ(std::vector<int>({ 0 }), log.events);
    EXPECT_TRUE(renderer.IsVisibleInScene());

    // Out of view: became-invisible at the end of the first frame nothing accepted it.
    TransformOf(renderer.GetGameObject()).SetPosition(Vector3f(0, 0, 50));
    // z = 50 is behind the camera. The renderer keeps its node, and the cull sees the new position
    // without a flush in between.
    EXPECT_EQ(0u, Cull().size());
    GetScene().EndFrameVisibility();
    EXPECT_EQ(std::vector<int>({ 0, 1 }), log.events);
    // Another frame out of view adds nothing, since the event marks the change and not the state.
    GetScene().EndFrameVisibility();
    EXPECT_EQ(2u, log.events.size());
    EXPECT_FALSE(renderer.IsVisibleInScene());

    // Disabling a visible renderer: invisible once through BecameInvisible, then event 1 again.
    TransformOf(renderer.GetGameObject()).SetPosition(Vector3f(0, 0, -5));
    // This cull makes the renderer visible again. Clearing the log afterwards leaves only what
    // disabling causes.
    Cull();
    log.events.clear();
    renderer.SetEnabled(false);
    EXPECT_EQ(std::vector<int>({ 1, 1 }), log.events);
    // The log lives on this function's stack while the renderer lasts until TearDown, so a
    // listener left in place could write to a log that no longer exists.
    renderer.RemoveEvent(&EventLog::Heard, &log);
}

TEST_F(RendererTest, CullingFiltersByLayerAndLayerDistance)
{
    MeshRenderer& near = NewRenderer(Vector3f(0, 0, -5), NewCube());
    MeshRenderer& far = NewRenderer(Vector3f(0, 0, -40), NewCube());
    Renderer::FlushPendingSceneUpdates();
    EXPECT_EQ(2u, Cull().size());

    SceneCullingParameters params = Frustum();
    // The objects are on layer 0, so clearing bit 0 alone hides both.
    params.cullingMask = ~1u;
    EXPECT_EQ(0u, Cull(params).size());

    // The renderers are about 5 and 40 units from the camera. A distance of 20 drops the far one
    // in the spherical and planar modes, while kLayerCullNone ignores the distance and keeps both.
    struct Case { int mode; float distance; size_t visible; };
    const Case cases[] = {
        { kLayerCullSpherical, 20.0f, 1 },
        { kLayerCullSpherical, 0.0f, 2 }, // 0: no distance for the layer
        { kLayerCullPlanar, 20.0f, 1 },
        { kLayerCullNone, 20.0f, 2 },
    };
    for (const Case& c : cases)
    {
        // Starting from fresh parameters brings back the default layer mask and keeps one case's
        // mode and distance out of the next.
        params = Frustum();
        params.layerCull = c.mode;
        params.layerFarCullDistances[0] = c.distance;
        const std::vector<BaseRenderer*> seen = Cull(params);
        EXPECT_EQ(c.visible, seen.size()) << "mode " << c.mode << " distance " << c.distance;
        if (c.visible == 1)
            EXPECT_EQ(static_cast<BaseRenderer*>(&near), seen[0]);
    }
    (void)far;
}

TEST_F(RendererTest, MaterialsAndSubsets)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, -5));
    renderer.SetMaterialCount(2);
    // Reading past the material list gives a null material, while writing past it logs one
    // message.
    EXPECT_TRUE(renderer.GetMaterial(5).IsNull());
    {
        LogCapture log;
        renderer.SetMaterial(PPtr<Kesto::Material>(), 5);
        EXPECT_EQ(1u, log.entries().size());
    }
    // An empty subset list stays empty; GetSubsetIndex(i) is i.
    renderer.SetMaterialCount(4);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(3, renderer.GetSubsetIndex(3));

    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 8);
    // The list now holds 7 and 8. Growing to four extends it, and each new slot takes its own
    // position as its subset, giving 7, 8, 2, 3.
    renderer.SetMaterialCount(4);
    ASSERT_EQ(4u, renderer.GetSubsetIndices().size());
    EXPECT_EQ(std::vector<uint32_t>({ 7, 8, 2, 3 }),
        std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    // A statically batched renderer without a root draws with the hidden identity transform.
    EXPECT_EQ(Renderer::GetIdentityTransform(), &renderer.GetTransform());

    // GetWorldAABB brings the bounds up to date. Setting the material count to the value it
    // already has must not mark them dirty again.
    renderer.GetWorldAABB();
    renderer.SetMaterialCount(4);
    EXPECT_FALSE(renderer.IsBoundsDirty());
}

TEST_F(RendererTest, StaticBatchBoundsSkipSubsetsNamingNoSubMesh)
{
    Mesh* mesh = NewCube();
    mesh->GetSubMeshes().resize_initialized(3, SubMesh());
    // Along x the boxes are centred at 0, 5 and 10 with half-size 1, so together they span -1 to
    // 11: centre 5, half-size 6.
    for (int i = 0; i < 3; ++i)
        mesh->GetSubMeshes()[i].localAABB = AABB(Vector3f(5.0f * i, 0, 0), Vector3f(1, 1, 1));
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, 0), mesh);
    renderer.SetMaterialCount(3);
    // Storing subset indices puts the renderer in a static batch, so its local box is the union of
    // the named sub-mesh boxes and not the box of the whole mesh.
    for (int i = 0; i < 3; ++i)
        renderer.SetSubsetIndex(i, uint32_t(i));
    renderer.UpdateLocalAABB();
    EXPECT_FLOAT_EQ(5.0f, renderer.GetTransformInfo().localAABB.GetCenter().x);
    EXPECT_FLOAT_EQ(6.0f, renderer.GetTransformInfo().localAABB.GetExtent().x);

    // A stored subset past the sub-meshes is skipped; none left gives the empty box.
    renderer.SetSubsetIndex(2, 99);
    // Subsets 0 and 1 are left, spanning -1 to 6 along x, so the centre moves to 2.5.
    renderer.UpdateLocalAABB();
    EXPECT_FLOAT_EQ(2.5f, renderer.GetTransformInfo().localAABB.GetCenter().x);
    for (int i = 0; i < 3; ++i)
        renderer.SetSubsetIndex(i, 40);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetTransformInfo().localAABB.GetExtent());

    // Replacing the mesh leaves the static batch.
    EXPECT_NE(0, renderer.GetStaticBatchIndex());
    static_cast<MeshFilter*>(renderer.GetGameObject().QueryComponentExactClass(33))->SetSharedMesh(NewCube());
    EXPECT_EQ(0, renderer.GetStaticBatchIndex());
}

TEST_F(RendererTest, NonUniformScaleDrawsAScaledCopyUntilTheScaleIsUniform)
{
    Mesh* mesh = NewCube();
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, 0), mesh);
    Transform& transform = TransformOf(renderer.GetGameObject());
    EXPECT_EQ(mesh, renderer.GetMeshUsedForRendering());

    // Stretching one axis alone makes the scale non-uniform, so the renderer builds its own copy
    // with the scale worked into the vertices; the shared mesh stays as it was.
    transform.SetLocalScale(Vector3f(2, 1, 1));
    Mesh* copy = renderer.GetMeshUsedForRendering();
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(mesh, copy);
    StrideIterator<Vector3f> p = copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> n = copy->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    // Corner (0.5, 0.5, 0.5) doubles in x only. The normal (0, 1, 1) is about 1.41 long in the
    // source and must come out with length 1.
    EXPECT_FLOAT_EQ(1.0f, p[1].x);
    EXPECT_FLOAT_EQ(0.5f, p[1].y);
    EXPECT_NEAR(1.0f, Magnitude(n[1]), 1e-5f);
    // The same scale reuses the copy.
    EXPECT_EQ(copy, renderer.GetMeshUsedForRendering());

    // At a uniform scale the shared mesh is drawn directly again, and the renderer lets go of its
    // copy as well.
    transform.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(mesh, renderer.GetMeshUsedForRendering());
    EXPECT_EQ(nullptr, renderer.GetScaledMesh());

    // A deleted mesh leaves nothing to draw.
    DestroySingleObject(mesh);
    EXPECT_EQ(nullptr, renderer.GetMeshUsedForRendering());
}

TEST_F(RendererTest, NonUniformScaleLeavesTheResidualScaleInTheLocalBox)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, 0), NewCube());
    TransformOf(renderer.GetGameObject()).SetLocalScale(Vector3f(2, 1, 1));
    // The half-size of 0.5 doubles to 1 along x in the world box. The local box holds 1 too, with
    // invScale 1, so the stretch is already in the box; applying it once more would give 2.
    const AABB world = renderer.GetWorldAABB();
    EXPECT_NEAR(1.0f, world.GetExtent().x, 1e-5f);
    EXPECT_NEAR(0.5f, world.GetExtent().y, 1e-5f);
    EXPECT_NEAR(1.0f, renderer.GetTransformInfo().localAABB.GetExtent().x, 1e-5f);
    EXPECT_NEAR(1.0f, renderer.GetTransformInfo().invScale, 1e-5f);
}

TEST_F(RendererTest, FilterHandsItsMeshToARendererAddedLater)
{
    Mesh* mesh = NewCube();
    Kesto::GameObject& go = CreateGameObjectWithComponents("Filter only", "Transform", "MeshFilter", nullptr);
    m_Made.push_back(go.GetInstanceID());
    // No renderer exists yet to receive the mesh, so the one added below has to get it from the
    // filter without another SetSharedMesh call.
    static_cast<MeshFilter*>(go.QueryComponentExactClass(33))->SetSharedMesh(mesh);
    AddComponentsByName(go, "MeshRenderer", nullptr);
    MeshRenderer* renderer = static_cast<MeshRenderer*>(go.QueryComponentExactClass(23));
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(mesh, renderer->GetCachedMesh());
}

TEST_F(RendererTest, BoundsHelpers)
{
    // A disabled but renderable renderer still gives its world box.
    MeshRenderer& renderer = NewRenderer(Vector3f(3, 0, 0), NewCube());
    renderer.SetEnabled(false);
    AABB box;
    EXPECT_TRUE(CalculateWorldAABB(renderer.GetGameObject(), box));
    EXPECT_FLOAT_EQ(3.0f, box.GetCenter().x);
    // The world centre of 3 comes entirely from the object's position, so in local space it
    // returns to 0, within rounding.
    EXPECT_TRUE(CalculateLocalAABB(renderer.GetGameObject(), box));
    EXPECT_NEAR(0.0f, box.GetCenter().x, 1e-5f);

    Kesto::GameObject& empty = CreateGameObjectWithComponents("Empty", "Transform", nullptr);
    m_Made.push_back(empty.GetInstanceID());
    // The box still holds the previous result here, so the zero extent shows that the output is
    // written even when the function returns false.
    EXPECT_FALSE(CalculateWorldAABB(empty, box));
    EXPECT_EQ(Vector3f(0, 0, 0), box.GetExtent());

    const RaySegment segment = { 0, Vector3f(0, 0, 0), Vector3f(2, -2, 0) };
    MinMaxAABB bounds;
    // The minimum is taken per axis: x = 0 comes from the start point and y = -2 from the end
    // point.
    CalculateSegmentsBounds(&segment, 1, bounds);
    EXPECT_EQ(Vector3f(0, -2, 0), bounds.m_Min);
    // With a count of 0 the null pointer is not read, and the minimum stays above the maximum,
    // which marks the box as empty.
    CalculateSegmentsBounds(nullptr, 0, bounds);
    EXPECT_GT(bounds.m_Min.x, bounds.m_Max.x);
    // The second box is centred on the segment's midpoint, (1, -1, 0). The first spans x = 9 to
    // 11, beyond the segment's end at x = 2, so a count of 1 leaves out the only box that is hit.
    const AABB boxes[2] = { AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(1, -1, 0), Vector3f(0.1f, 0.1f, 0.1f)) };
    EXPECT_TRUE(SegmentIntersectsAnyBox(segment, boxes, 2));
    EXPECT_FALSE(SegmentIntersectsAnyBox(segment, boxes, 1));
    EXPECT_FALSE(SegmentIntersectsAnyBox(segment, boxes, 0));
}

TEST_F(RendererTest, LightProbePositionOfANonFiniteBoxIsTheOrigin)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(1, 2, 3), NewCube());
    // The cube is centred on its own origin, so the box centre equals the object's position.
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetLightProbeInterpolationPosition());
    TransformOf(renderer.GetGameObject()).SetPosition(Vector3f(INFINITY, 0, 0));
    EXPECT_EQ(Vector3f(0, 0, 0), renderer.GetLightProbeInterpolationPosition());
}

// Stored data can leave a game object without a loadable transform (a dangling or self-naming
// component reference): its renderer stays out of the scene with one error, and still answers
// for its matrices.
TEST_F(RendererTest, ARendererWithoutATransformIsNotPlaced)
{
    MeshRenderer& renderer = NewRenderer(Vector3f(0, 0, -5), NewCube());
    Kesto::GameObject& go = renderer.GetGameObject();
    Transform& own = TransformOf(go);
    Kesto::GameObject::Container& components = go.GetComponentContainerInternal();
    // The entry keeps its class ID while its reference names no object, so the game object still
    // lists a Transform that cannot be found.
    for (Kesto::GameObject::ComponentPair& pair : components)
        if (pair.classID == Transform::GetClassIDStatic())
            pair.component.SetInstanceID(123456780); // names nothing
    ASSERT_EQ(go.QueryComponentExactClass(Transform::GetClassIDStatic()), nullptr);

    LogCapture log;
    Renderer::FlushPendingSceneUpdates();
    EXPECT_FALSE(renderer.IsInScene());
    // Disabling and enabling queues the renderer a second time. It fails again, but the message
    // count below must stay at 1.
    renderer.SetEnabled(false);
    renderer.SetEnabled(true);
    Renderer::FlushPendingSceneUpdates();
    EXPECT_FALSE(renderer.IsInScene());
    EXPECT_EQ(log.Count("has no Transform"), 1);
    const Matrix4x4f matrix = renderer.GetLocalToWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], Matrix4x4f::identity[i]) << i;
    EXPECT_TRUE(Cull().empty());

    // The real reference is put back because TearDown knows only the game object's ID and reaches
    // the Transform through it.
    for (Kesto::GameObject::ComponentPair& pair : components)
        if (pair.classID == Transform::GetClassIDStatic())
            pair.component.SetPointer(&own);
}
