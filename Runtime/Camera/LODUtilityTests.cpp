/*
 * Tests the bounds calculation and level forcing on real groups in the fixture's scene. Where it
 * matters the results are also read from the manager entry, since that is what the selection uses.
 * Log captures count the warnings for refused calls.
 */
#include "Runtime/Camera/CullingTestSupport.h"

#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/LODUtility.h"

namespace
{
class LODUtilityTest : public CullingSceneFixture
{
protected:
    // A group on its own object; its levels list the given renderers.
    LODGroup& NewGroup(const Vector3f& position, std::vector<std::vector<Renderer*>> levels)
    {
        Kesto::GameObject& go = NewObject("Group", position);
        AddComponentsByName(go, "LODGroup", nullptr);
        LODGroup& group = *static_cast<LODGroup*>(go.QueryComponentExactClass(LODGroup::GetClassIDStatic()));
        LODGroup::LODArray lods(kMemTempAlloc);
        for (const std::vector<Renderer*>& renderers : levels)
        {
            LOD lod;
            // The array grows with each pass, so the heights come out as 0.5, 0.25 and so on, in
            // falling order.
            lod.screenRelativeHeight = 0.5f / float(lods.size() + 1);
            for (Renderer* renderer : renderers)
            {
                LODRenderer entry;
                entry.renderer = PPtr<Renderer>(renderer);
                lod.renderers.push_back(entry);
            }
            lods.push_back(lod);
        }
        group.SetLODs(lods);
        return group;
    }
};
}

// Boxes of the renderers' meshes (unit cubes, half size 0.5) in the group's own space.
TEST_F(LODUtilityTest, BoundsCoverEveryLevelInGroupSpaceOverTheGroupsScale)
{
    Mesh* cube = NewCube();
    MeshRenderer& near = NewRenderer(Vector3f(101, 0, 0), cube);
    MeshRenderer& far = NewRenderer(Vector3f(100, 0, 10), cube);
    // The two cubes sit in different levels and are apart on different axes, so leaving out either
    // level would change both the centre and the size.
    LODGroup& group = NewGroup(Vector3f(100, 0, 0), { { &near }, { &far } });
    // The scale is set once the group exists, so the calculation has to read the current
    // transform.
    QueryTransform(group.GetGameObject())->SetLocalScale(Vector3f(2, 2, 2));
    RecalculateLODGroupBounds(group);
    // x 100.5..101.5 and 99.5..100.5, z -0.5..10.5 around (100, 0, 0), halved by the scale:
    // centre (0.25, 0, 2.5); the largest side 11 in world, 5.5 locally, over the scale 2.
    const Vector3f point = group.GetLocalReferencePoint();
    EXPECT_NEAR(0.25f, point.x, 1e-4f);
    EXPECT_NEAR(0.0f, point.y, 1e-4f);
    EXPECT_NEAR(2.5f, point.z, 1e-4f);
    EXPECT_NEAR(2.75f, group.GetSize(), 1e-4f);
    // The manager's entry follows: world size 2.75 x 2 over the heights 0.5 and 0.25.
    const LODGroupEntry& entry = GetLODGroupManager().GetEntry(group.GetLODGroupManagerIndex());
    EXPECT_NEAR(11.0f, entry.distances[0], 1e-3f);
    EXPECT_NEAR(22.0f, entry.distances[1], 1e-3f);
}

TEST_F(LODUtilityTest, AGroupWithoutRenderersIsTheUnitAtItsOrigin)
{
    LODGroup& group = NewGroup(Vector3f(0, 0, 0), { {} });
    // Moves the point off the origin first, so the check below proves that it was reset.
    group.SetLocalReferencePoint(Vector3f(5, 5, 5));
    QueryTransform(group.GetGameObject())->SetLocalScale(Vector3f(1, -4, 2));
    RecalculateLODGroupBounds(group);
    EXPECT_EQ(Vector3f(0, 0, 0), group.GetLocalReferencePoint());
    // The largest absolute component of the scale is 4, from the y axis of -4, so the fallback
    // size 1 becomes 1 / 4.
    EXPECT_FLOAT_EQ(0.25f, group.GetSize());
}

TEST_F(LODUtilityTest, ForcingSetsAndClearsTheMaskAndRefusesOutsideLevels)
{
    LODGroup& group = NewGroup(Vector3f(0, 0, -10), { {}, {} });
    const char* warning = "SetLODs: Attempting to force a LOD outside the number available LODs";
    // The reference stays valid through the test because no group is added or removed before its
    // last use.
    LODGroupEntry& entry = GetLODGroupManager().GetEntry(group.GetLODGroupManagerIndex());
    ForceLODLevel(group, 1);
    EXPECT_EQ(2u, entry.forceLODMask);
    {
        LogCapture log;
        ForceLODLevel(group, 2);
        // Index 40 is also beyond the bits of the 32-bit mask, so it must be refused before the
        // shift.
        ForceLODLevel(group, 40);
        EXPECT_EQ(2, log.Count(warning));
        // A refused call leaves the earlier forced level 1 in place.
        EXPECT_EQ(2u, entry.forceLODMask);
    }
    ForceLODLevel(group, -1);
    EXPECT_EQ(0u, entry.forceLODMask);
    // A disabled group has no entry of its own.
    group.SetEnabled(false);
    LogCapture log;
    // Level 0 does exist in this group, so the warning comes from the missing manager entry, not
    // from the index.
    ForceLODLevel(group, 0);
    EXPECT_EQ(1, log.Count(warning));
}
