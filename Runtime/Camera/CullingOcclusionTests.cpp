/*
 * Tests occlusion culling with baked visibility data, from the set-up of the scene's nodes to what
 * a cull returns. The fixture builds a small room, writes matching data for it and has the scene
 * initialise its query; each test then changes the portal, the camera or the data and looks at the
 * result. Three numberings meet here: the order of the settings' objects, the order of the records
 * in the data, which decides the scene nodes, and the gate's user index, which continues after the
 * objects.
 */
#include "Runtime/Camera/CullingTestSupport.h"

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
OcclusionKit::Box UnitBoxAt(const Vector3f& c)
{
    return OcclusionKit::Box{ { c.x - 0.5f, c.y - 0.5f, c.z - 0.5f }, { c.x + 0.5f, c.y + 0.5f, c.z + 0.5f } };
}

// Renderers in front of a camera at the origin looking down -z: a wall at z = -5 with a door,
// a cube behind it at z = -8, one beside it at z = -3; the data lists them as objects with user
// indices 0 to 2, plus a fourth whose renderer is not loaded; the door is gate user index 4
// (the objects array holds 4 entries), hiding the cube behind (the data's object 2) from
// cameras with z > -4.5.
class CullingOcclusionTest : public CullingSceneFixture
{
protected:
    void SetUp() override
    {
        CullingSceneFixture::SetUp();
        m_Settings = Made(static_cast<SceneSettings*>(Object::CreateByClassID(SceneSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow)));
        // Registered as a manager so that code which looks the scene settings up by index finds
        // this object.
        SetManagerByIndex(kSceneSettings, m_Settings);
    }
    void TearDown() override
    {
        // The slot is emptied before the base class tears down, so no lookup can reach the
        // settings from then on.
        SetManagerByIndex(kSceneSettings, nullptr);
        CullingSceneFixture::TearDown();
    }

    // Builds the room with its door closed. Without withPortal the door component still exists,
    // but the settings do not list it, so nothing ties it to the gate in the data.
    void BuildRoom(bool withPortal = true)
    {
        Mesh* cube = NewCube();
        // Created first but absent from the settings' objects: its place on node 4, after the
        // data's objects, shows that creation order does not decide the handles.
        m_Dynamic = &NewRenderer(Vector3f(0, 0, -2), cube, "Dynamic");
        m_Wall = &NewRenderer(Vector3f(0, 0, -5), cube, "Wall");
        m_Behind = &NewRenderer(Vector3f(0, 0, -8), cube, "Behind");
        m_Beside = &NewRenderer(Vector3f(2, 0, -3), cube, "Beside");
        Renderer::FlushPendingSceneUpdates();
        auto& objects = m_Settings->GetPVSObjects();
        objects.push_back(PPtr<Renderer>(m_Wall));
        objects.push_back(PPtr<Renderer>(m_Behind));
        objects.push_back(PPtr<Renderer>(m_Beside));
        // An empty reference takes part in the numbering: it is object 3 and keeps a node of its
        // own, which makes the door's user index 4 and not 3.
        objects.push_back(PPtr<Renderer>());
        Kesto::GameObject& door = NewObject("Door", Vector3f(0, 0, -5));
        AddComponentsByName(door, "OcclusionPortal", nullptr);
        m_Portal = static_cast<OcclusionPortal*>(door.QueryComponentExactClass(OcclusionPortal::GetClassIDStatic()));
        m_Portal->SetOpen(false);
        if (withPortal)
        {
            OcclusionPortalReference reference;
            reference.instanceID = m_Portal->GetInstanceID();
            m_Settings->GetPVSPortals().push_back(reference);
        }
        OcclusionKit::GateRecord gate;
        gate.userIndex = 4;
        gate.viewBox = OcclusionKit::Box{ { -50, -50, -4.5f }, { 50, 50, 50 } };
        gate.hiddenBox = OcclusionKit::Box{ { -3, -3, -20 }, { 3, 3, -5.5f } };
        // This counts in record order, not in user indices: record 2 is the cube behind the wall,
        // whose user index is 1.
        gate.hiddenObjects = { 2 };
        // Stored in the order the kit sees them: beside, wall, behind, the missing one.
        const std::vector<OcclusionKit::ObjectRecord> records = { { 2, UnitBoxAt(Vector3f(2, 0, -3)) },
            { 0, UnitBoxAt(Vector3f(0, 0, -5)) }, { 1, UnitBoxAt(Vector3f(0, 0, -8)) }, { 3, UnitBoxAt(Vector3f(0, 5, -5)) } };
        // The bytes stay in a member so that a test can hand in a shortened copy.
        m_Bytes = OcclusionKit::WriteVisibilityData(records, { gate });
        ASSERT_TRUE(m_Settings->SetPVSData(m_Bytes.data(), m_Bytes.size()));
        // The set-up runs only now that the objects, the portal list and the data are all in
        // place.
        GetScene().RequestOcclusionInit();
        GetScene().InitializeOcclusionIfNeeded();
    }

    // The plain frustum with the occlusion flag on; comparing it with Frustum() shows what the
    // data alone hides.
    SceneCullingParameters Occluded() const
    {
        SceneCullingParameters params = Frustum();
        params.useOcclusionCulling = true;
        return params;
    }

    SceneSettings* m_Settings = nullptr;
    MeshRenderer* m_Dynamic = nullptr;
    MeshRenderer* m_Wall = nullptr;
    MeshRenderer* m_Behind = nullptr;
    MeshRenderer* m_Beside = nullptr;
    OcclusionPortal* m_Portal = nullptr;
    std::vector<uint8_t> m_Bytes;
};
}

TEST_F(CullingOcclusionTest, SetUpPutsObjectIOnNodeIWithPlaceholdersAndBindsThePortal)
{
    BuildRoom();
    CullingScene& scene = GetScene();
    ASSERT_TRUE(scene.HasOcclusionQuery());
    EXPECT_EQ(4, scene.GetPVSObjectCount());
    EXPECT_EQ(5, scene.GetNodeCount()) << "four objects (one a placeholder) and the dynamic renderer";
    // The handles follow the records, not the settings: beside is the third object there but the
    // first record, so it gets node 0.
    EXPECT_EQ(0, m_Beside->GetSceneHandle());
    EXPECT_EQ(1, m_Wall->GetSceneHandle());
    EXPECT_EQ(2, m_Behind->GetSceneHandle());
    EXPECT_EQ(nullptr, scene.GetNode(3).renderer) << "the unloaded renderer's place";
    EXPECT_EQ(4, m_Dynamic->GetSceneHandle());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i, scene.GetNode(i).pvsHandle);
    // The dynamic renderer is not in the data, so its node has no object index.
    EXPECT_EQ(-1, scene.GetNode(4).pvsHandle);
    EXPECT_EQ(0, m_Portal->GetPortalIndex()) << "gate 0: user index 4 minus the 4 objects";
    EXPECT_FALSE(scene.IsPortalOpen(0));

    // A removed static renderer leaves a placeholder; the set-up of a level without data
    // removes the placeholders and forgets the portal.
    DestroyObjectImmediate(&m_Behind->GetGameObject());
    // The count stays at 5 because closing the gap would shift later nodes away from their objects
    // in the data.
    EXPECT_EQ(5, scene.GetNodeCount());
    EXPECT_EQ(nullptr, scene.GetNode(2).renderer);
    m_Settings->SetPVSData(nullptr, 0);
    scene.InitializeOcclusionIfNeeded();
    EXPECT_FALSE(scene.HasOcclusionQuery());
    // Both placeholders go, the removed cube's and the unloaded one's, which leaves 5 - 2 = 3 real
    // renderers.
    EXPECT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(-1, m_Portal->GetPortalIndex());
}

TEST_F(CullingOcclusionTest, AClosedPortalHidesItsObjectAndOpeningItShowsIt)
{
    BuildRoom();
    // The camera at the origin lies in the gate's view box, which begins at z = -4.5, so the
    // closed door counts.
    std::vector<BaseRenderer*> seen = Cull(Occluded());
    EXPECT_TRUE(Contains(seen, *m_Wall));
    EXPECT_TRUE(Contains(seen, *m_Beside));
    EXPECT_TRUE(Contains(seen, *m_Dynamic)) << "dynamic renderers go through the kit's box test";
    EXPECT_FALSE(Contains(seen, *m_Behind));
    EXPECT_EQ(3u, seen.size()) << "the placeholder is never drawn";

    EXPECT_TRUE(Contains(Cull(Frustum()), *m_Behind)) << "a cull without occlusion tests the planes only";

    m_Portal->SetOpen(true);
    EXPECT_TRUE(GetScene().IsPortalOpen(0));
    EXPECT_TRUE(Contains(Cull(Occluded()), *m_Behind));

    // A dynamic renderer wholly inside the closed door's hidden box is culled too.
    m_Portal->SetOpen(false);
    // A unit cube at z = -10 spans -10.5 to -9.5, inside the hidden box from -20 to -5.5; no
    // object entry is needed for it to be culled.
    QueryTransform(m_Dynamic->GetGameObject())->SetPosition(Vector3f(0, 0, -10));
    EXPECT_FALSE(Contains(Cull(Occluded()), *m_Dynamic));
    // From past the door (outside the gate's view box) nothing is hidden.
    SceneCullingParameters past = Frustum(Vector3f(0, 0, -6));
    // The camera at z = -6 is beyond the view box's limit of -4.5, so the gate has no say although
    // the door is still closed.
    past.useOcclusionCulling = true;
    EXPECT_TRUE(Contains(Cull(past), *m_Behind));
}

TEST_F(CullingOcclusionTest, PortalStatesFollowActivityAndBadIndicesAreRefused)
{
    BuildRoom();
    CullingScene& scene = GetScene();
    Kesto::GameObject& door = m_Portal->GetGameObject();
    // The closed flag is not changed by this; the portal only counts as open while its object is
    // inactive.
    door.Deactivate();
    EXPECT_TRUE(m_Portal->IsOpenEffective()) << "an inactive portal never blocks";
    EXPECT_TRUE(scene.IsPortalOpen(0)) << "deactivation opens the gate";
    door.Activate();
    // The awake is called by hand after the activation so that the portal reports its closed flag
    // to the scene again.
    m_Portal->AwakeAfterLoad(0);
    EXPECT_FALSE(scene.IsPortalOpen(0)) << "the awake pushes closed again";

    LogCapture log;
    // The room has one portal, so 0 is the only valid index; one call goes just past it and one
    // below it, and each must log.
    scene.SetPortalOpen(1, true);
    scene.SetPortalOpen(-1, true);
    EXPECT_EQ(2, log.Count("Invalid portal index"));

    // A portal the scene does not know only keeps the flag.
    Kesto::GameObject& other = NewObject("Other Door", Vector3f(0, 0, 0));
    AddComponentsByName(other, "OcclusionPortal", nullptr);
    OcclusionPortal* unknown = static_cast<OcclusionPortal*>(other.QueryComponentExactClass(OcclusionPortal::GetClassIDStatic()));
    unknown->SetOpen(true);
    EXPECT_TRUE(unknown->GetOpen());
    EXPECT_EQ(-1, unknown->GetPortalIndex());
    // Opening the unknown door must not reach gate 0, which belongs to the room's own door and is
    // still closed.
    EXPECT_FALSE(scene.IsPortalOpen(0));
}

TEST_F(CullingOcclusionTest, DataWithoutPortalsStillQueriesAndRefusedDataFallsBackToPlanes)
{
    BuildRoom(false);
    EXPECT_TRUE(GetScene().HasOcclusionQuery()) << "no portals in the settings: a query all the same";
    // The door is closed here too, but without an entry in the settings its state never gets to
    // the query.
    EXPECT_TRUE(Contains(Cull(Occluded()), *m_Behind)) << "no gate buffer: every gate is open";

    // Cut bytes: one error, the old data gone, culling by planes.
    LogCapture log;
    // Four bytes short is enough for the data to be refused as a whole.
    std::vector<uint8_t> cut(m_Bytes.begin(), m_Bytes.end() - 4);
    EXPECT_FALSE(m_Settings->SetPVSData(cut.data(), cut.size()));
    EXPECT_EQ(1, log.Count("occlusion data cannot be used"));
    EXPECT_EQ(nullptr, m_Settings->GetPVSData());
    EXPECT_FALSE(GetScene().HasOcclusionQuery()) << "the query over the released data went at once";
    GetScene().InitializeOcclusionIfNeeded();
    const std::vector<BaseRenderer*> seen = Cull(Occluded());
    // The dynamic cube, the wall, the one behind and the one beside: with planes alone the wall
    // hides nothing.
    EXPECT_EQ(4u, seen.size());
    EXPECT_EQ(4, GetScene().GetNodeCount()) << "the placeholder is gone";
}

// Runs on the base fixture, since neither the defaults nor the field's old name need a room or
// visibility data.
TEST_F(CullingSceneFixture, AResetOcclusionAreaIsAUnitBoxAndItsOldResolutionFieldIsRead)
{
    Kesto::GameObject& go = NewObject("Area", Vector3f(0, 0, 0));
    AddComponentsByName(go, "OcclusionArea", nullptr);
    OcclusionArea* area = static_cast<OcclusionArea*>(go.QueryComponentExactClass(OcclusionArea::GetClassIDStatic()));
    ASSERT_NE(nullptr, area);
    area->Reset();
    EXPECT_EQ(Vector3f(1, 1, 1), area->GetSize());
    EXPECT_EQ(Vector3f(0, 0, 0), area->GetCenter());
    EXPECT_TRUE(area->IsViewVolume());
    EXPECT_TRUE(area->IsTargetVolume());
    EXPECT_EQ(0, area->GetTargetResolution());
    // The old name is looked up after this call, which is where the class gets to register it.
    OcclusionArea::InitializeClass();
    EXPECT_TRUE(IsOldFieldName("OcclusionArea", "m_TargetResolution", "m_Resolution"));
}
