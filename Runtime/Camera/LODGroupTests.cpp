/*
 * Tests LOD selection from the thresholds in a manager entry up to the renderers that a cull
 * returns. Each test builds groups through NewGroup, then either asks the manager for masks
 * directly or runs Cull on the fixture's scene. The expected numbers come from two formulas: a
 * threshold is world size / height, and a view distance is 2 tan(fov / 2) x distance. The manager
 * is shared by all groups, so settings changed on it have to be put back.
 */
#include "Runtime/Camera/CullingTestSupport.h"

#include <cmath>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"

namespace
{
// Adds to the scene fixture a group builder and a 60 degree camera, for which the view scale is
// 1.1547 instead of the 2 of a 90 degree one.
class LODGroupTest : public CullingSceneFixture
{
protected:
    // Levels may be shorter than heights; the remaining levels then have no renderers, which is
    // enough for tests that look at masks alone.
    LODGroup& NewGroup(const Vector3f& position, const std::vector<float>& heights, const std::vector<std::vector<Renderer*>>& levels = {})
    {
        Kesto::GameObject& go = NewObject("Group", position);
        AddComponentsByName(go, "LODGroup", nullptr);
        LODGroup& group = *static_cast<LODGroup*>(go.QueryComponentExactClass(LODGroup::GetClassIDStatic()));
        LODGroup::LODArray lods(kMemTempAlloc);
        for (size_t i = 0; i < heights.size(); ++i)
        {
            LOD lod;
            lod.screenRelativeHeight = heights[i];
            if (i < levels.size())
                for (Renderer* renderer : levels[i])
                {
                    LODRenderer entry;
                    entry.renderer = PPtr<Renderer>(renderer);
                    lod.renderers.push_back(entry);
                }
            lods.push_back(lod);
        }
        // Hands over the finished array in one call, so the group sees all its levels and
        // renderers together.
        group.SetLODs(lods);
        return group;
    }

    static SceneCullingParameters Camera60(float distance)
    {
        SceneCullingParameters params = Frustum(Vector3f(0, 0, distance));
        params.fieldOfView = 60.0f;
        return params;
    }
};

// One row of the selection table. The mask is a bit set, not a level number: 1 is level 0, 2 is
// level 1, 4 is level 2 and 0 is culled.
struct SelectionCase
{
    const char* what;
    float distance;
    int maximumLOD;
    float bias;
    bool orthographic;
    uint8_t mask;
};
}

// A group of world size 2 with levels at 0.6, 0.3 and 0.1: thresholds 3.33, 6.67 and 20.
TEST_F(LODGroupTest, SelectionPicksTheFirstLevelWhoseThresholdTheViewDistanceIsBelow)
{
    LODGroup& group = NewGroup(Vector3f(0, 0, 0), { 0.6f, 0.3f, 0.1f });
    // The thresholds scale with the size, so 2 / 0.6, 2 / 0.3 and 2 / 0.1 replace the values for
    // the initial size.
    group.SetSize(2.0f);
    LODGroupManager& manager = GetLODGroupManager();
    const int index = group.GetLODGroupManagerIndex();
    // Stops here for -1 (not registered) or 0 (disabled), since masks[index] below needs an entry
    // of the group's own.
    ASSERT_GE(index, 1);
    // The culled row has a view distance of 1.1547 x 20 = 23.09, past the threshold of 20. In the
    // maximum level row 2.31 is below 6.67 as well, so the search that starts at level 1 stops
    // there.
    const SelectionCase cases[] = {
        { "10 units at 60 degrees: 2 tan 30 x 10 = 11.547 is below 20 only", 10.0f, 0, 1.0f, false, 4 },
        { "2 units: 2.31 is below 3.33", 2.0f, 0, 1.0f, false, 1 },
        { "beyond the last threshold every level is culled", 20.0f, 0, 1.0f, false, 0 },
        { "a maximum level of 1 never shows level 0", 2.0f, 1, 1.0f, false, 2 },
        { "a bias of 2 halves the view distance: 5.77 picks level 1", 10.0f, 0, 2.0f, false, 2 },
        { "orthographic size 5: a view scale of 10 for every distance", 100.0f, 0, 1.0f, true, 4 },
    };
    for (const SelectionCase& c : cases)
    {
        manager.SetMaximumLOD(c.maximumLOD);
        manager.SetLODBias(c.bias);
        SceneCullingParameters params = Camera60(c.distance);
        params.isOrthographic = c.orthographic;
        // Set for all rows but read just for the orthographic one, where 2 x 5 = 10 lies between
        // 6.67 and 20 and gives level 2.
        params.orthoSize = 5.0f;
        const uint8_t* masks = manager.CalculateLODMasks(params);
        EXPECT_EQ(c.mask, masks[index]) << c.what;
        EXPECT_EQ(0, masks[0]) << "entry 0 never belongs to a group";
    }
    // Restores the defaults on the shared manager, so that later tests don't select with the last
    // row's values.
    manager.SetMaximumLOD(0);
    manager.SetLODBias(1.0f);
    const float viewScale = CalculateLODViewScale(Camera60(10.0f), 1.0f);
    EXPECT_NEAR(1.1547f, viewScale, 1e-4f);
}

TEST_F(LODGroupTest, ABandBelowLevelZeroCrossFadesAndOneAtItsHeightDoesNot)
{
    LODGroup& group = NewGroup(Vector3f(0, 0, 0), { 0.5f, 0.25f });
    // World size 1: thresholds 2 and 4; a band of 0.25 below 0.5 gives 1 / 0.25 - 1 / 0.5 = 2.
    group.SetScreenRelativeTransitionHeight(0.25f);
    LODGroupManager& manager = GetLODGroupManager();
    const int index = group.GetLODGroupManagerIndex();
    EXPECT_FLOAT_EQ(2.0f, manager.GetEntry(index).fadeDistance);
    // Distance 1 at 90 degrees: view distance 2 tan 45 = 2 for 1... r = 2 - 1.5 below the band.
    SceneCullingParameters params = Frustum(Vector3f(0, 0, 0.75f));
    // The camera is 0.75 away, so the view distance is 0.75 x 2 = 1.5. That is below level 0's
    // threshold of 2 by 0.5, well inside the band of 2.
    manager.CalculateLODMasks(params);
    EXPECT_EQ(3, manager.GetLODMask(index)) << "levels 0 and 1 fade";
    EXPECT_NEAR(0.25f, manager.GetFade(index), 1e-5f) << "r / f = (2 - 1.5) / 2";
    EXPECT_NEAR(0.25f, manager.GetLODFade(index, 1), 1e-5f) << "the lower level takes the fade";
    EXPECT_NEAR(0.75f, manager.GetLODFade(index, 2), 1e-5f) << "the other one its complement";
    EXPECT_FLOAT_EQ(0.999f, manager.GetLODFade(index, 3)) << "a renderer in both levels does not fade";
    EXPECT_FLOAT_EQ(0.999f, manager.GetLODFade(index, 0)) << "nor one outside the group";

    // Level 0's height is 0.5, so these bands would make the divisor 0 and -0.2. The fade distance
    // must be 0 instead, and at view distance 1.5 level 0 is shown alone.
    for (float band : { 0.5f, 0.7f })
    {
        group.SetScreenRelativeTransitionHeight(band);
        EXPECT_FLOAT_EQ(0.0f, manager.GetEntry(group.GetLODGroupManagerIndex()).fadeDistance) << band;
        manager.CalculateLODMasks(params);
        EXPECT_EQ(1, manager.GetLODMask(group.GetLODGroupManagerIndex())) << "no cross-fade with a band of " << band;
    }
}

TEST_F(LODGroupTest, RenderersOfTheShownLevelAreCulledByTheirGroupsMask)
{
    Mesh* cube = NewCube();
    MeshRenderer& high = NewRenderer(Vector3f(0, 0, -10), cube, "High");
    MeshRenderer& low = NewRenderer(Vector3f(0, 0, -10), cube, "Low");
    MeshRenderer& both = NewRenderer(Vector3f(0, 0, -10), cube, "Both");
    Renderer::FlushPendingSceneUpdates();
    LODGroup& group = NewGroup(Vector3f(0, 0, -10), { 0.5f, 0.01f }, { { &high, &both }, { &low, &both } });
    const SceneNode& node = GetScene().GetNode(both.GetSceneHandle());
    // A renderer's scene node carries the group's index and its level bits; the cull compares
    // those bits with the group's current mask.
    EXPECT_EQ(group.GetLODGroupManagerIndex(), node.lodGroup);
    EXPECT_EQ(3u, node.lodIndexMask) << "listed in both levels";

    // 10 units at 90 degrees: view distance 20, thresholds 2 and 100: level 1.
    std::vector<BaseRenderer*> seen = Cull(Frustum());
    EXPECT_FALSE(Contains(seen, high));
    EXPECT_TRUE(Contains(seen, low));
    EXPECT_TRUE(Contains(seen, both));

    // Forced to level 0.
    GetLODGroupManager().GetEntry(group.GetLODGroupManagerIndex()).forceLODMask = 1;
    seen = Cull(Frustum());
    EXPECT_TRUE(Contains(seen, high));
    EXPECT_FALSE(Contains(seen, low));

    // A disabled group keeps its renderers under index 0: all culled.
    group.SetEnabled(false);
    EXPECT_EQ(0, group.GetLODGroupManagerIndex());
    EXPECT_EQ(0, GetScene().GetNode(low.GetSceneHandle()).lodGroup);
    seen = Cull(Frustum());
    EXPECT_FALSE(Contains(seen, high));
    EXPECT_FALSE(Contains(seen, low));
    // Unregistered (deactivated), the renderers are no longer LOD-controlled.
    group.GetGameObject().Deactivate();
    EXPECT_EQ(-1, group.GetLODGroupManagerIndex());
    EXPECT_EQ(nullptr, low.GetLODGroup());
    // Being under index 0 hides a renderer, while belonging to no group leaves it to the ordinary
    // cull, so it is visible again.
    EXPECT_TRUE(Contains(Cull(Frustum()), low));
}

TEST_F(LODGroupTest, ARendererInTwoGroupsStaysWithTheFirstAndRemovalKeepsEntriesDense)
{
    Mesh* cube = NewCube();
    MeshRenderer& shared = NewRenderer(Vector3f(0, 0, -10), cube, "Shared");
    Renderer::FlushPendingSceneUpdates();
    LODGroup& first = NewGroup(Vector3f(0, 0, -10), { 0.5f }, { { &shared } });
    first.GetGameObject().SetName("First");
    // Starts capturing after the first group is built, so the one warning counted comes from the
    // second group's registration.
    LogCapture log;
    LODGroup& second = NewGroup(Vector3f(0, 0, -10), { 0.5f }, { { &shared } });
    EXPECT_EQ(1, log.Count("is registered with more than one LODGroup"));
    EXPECT_EQ(&first, shared.GetLODGroup());

    LODGroupManager& manager = GetLODGroupManager();
    const int count = manager.GetLODGroupCount();
    const int firstIndex = first.GetLODGroupManagerIndex();
    // The second group has to be the last entry, or its move into the freed slot would not be what
    // the checks below observe.
    ASSERT_EQ(count - 1, second.GetLODGroupManagerIndex());
    // Deactivating unregisters the group, which removes its entry from the manager.
    first.GetGameObject().Deactivate();
    EXPECT_EQ(count - 1, manager.GetLODGroupCount());
    EXPECT_EQ(firstIndex, second.GetLODGroupManagerIndex()) << "the last entry moved into the removed one";
    // The entry's back pointer moves with it, so the index in the group and the group in the entry
    // still agree.
    EXPECT_EQ(&second, manager.GetEntry(firstIndex).group);
}

TEST_F(LODGroupTest, ContextResetConsistencyAndTransformChanges)
{
    LODGroup& group = NewGroup(Vector3f(0, 0, 0), {});
    // Starts from a group without levels, so the three heights checked next come from this call.
    group.ResetFromContext();
    ASSERT_EQ(3, group.GetLODCount());
    EXPECT_FLOAT_EQ(0.6f, group.GetLOD(0).screenRelativeHeight);
    EXPECT_FLOAT_EQ(0.3f, group.GetLOD(1).screenRelativeHeight);
    EXPECT_FLOAT_EQ(0.1f, group.GetLOD(2).screenRelativeHeight);

    LODGroup::LODArray many(kMemTempAlloc);
    // Two more than kMaximumLODLevels; the consistency check has to drop the surplus.
    many.resize(10);
    group.SetLODs(many);
    group.CheckConsistency();
    EXPECT_EQ(8, group.GetLODCount());

    group.SetLODs(LODGroup::LODArray(1, LOD(), kMemTempAlloc));
    group.GetLOD(0).screenRelativeHeight = 0.5f;
    // GetLOD returns a plain reference, so the manager doesn't notice the new height; Refresh
    // recomputes the threshold as 1 / 0.5 = 2.
    group.Refresh();
    LODGroupManager& manager = GetLODGroupManager();
    Transform& transform = *QueryTransform(group.GetGameObject());
    transform.SetPosition(Vector3f(3, 0, 0));
    const LODGroupEntry& entry = manager.GetEntry(group.GetLODGroupManagerIndex());
    EXPECT_EQ(Vector3f(3, 0, 0), entry.worldReferencePoint);
    EXPECT_FLOAT_EQ(2.0f, entry.distances[0]) << "a move keeps the thresholds";
    transform.SetLocalScale(Vector3f(1, 3, 1));
    // The world scale is the largest component, 3, so the world size becomes 3 and the threshold 3
    // / 0.5 = 6.
    EXPECT_FLOAT_EQ(6.0f, manager.GetEntry(group.GetLODGroupManagerIndex()).distances[0]) << "a scale change recomputes them";
}
