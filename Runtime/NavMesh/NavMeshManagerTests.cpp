/*
 * Runs the navigation manager, its obstacles, an off-mesh link and the layer table against small
 * meshes built in the test. Most tests write a tile, load it as a scene, and then compare the
 * components' crowd indexes or the state of the mesh with expected values. Where components are
 * created relative to LoadScene matters: those made before it get their slots from the load, those
 * made after it join the crowd as they are enabled.
 */
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavigationSceneTestSupport.h"
#include "Runtime/NavMesh/OffMeshLink.h"

namespace
{
    class NavMeshManagerTest : public NavigationSceneTest
    {
    protected:
        // Adds the component by class name. The tests that use it load a scene first, so the new
        // obstacle takes a crowd slot at once.
        NavMeshObstacle& NewObstacle(const Vector3f& position)
        {
            Kesto::GameObject& go = NewObject("Obstacle", position);
            AddComponentsByName(go, "NavMeshObstacle", nullptr);
            return Get<NavMeshObstacle>(go);
        }
    };
}

TEST_F(NavMeshManagerTest, LoadingAMeshReaddsAgentsInRegistrationOrderAndUnregisteringSwapsTheLast)
{
    NavMeshAgent& a = NewAgent(Vector3f(0.5f, 0, 0.5f));
    NavMeshAgent& b = NewAgent(Vector3f(1.5f, 0, 0.5f));
    NavMeshAgent& c = NewAgent(Vector3f(2.5f, 0, 0.5f));
    // No mesh is loaded yet, so the agent is registered with the manager but has no crowd slot.
    EXPECT_EQ(-1, a.GetCrowdIndex());
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    EXPECT_EQ(0, a.GetCrowdIndex());
    EXPECT_EQ(1, b.GetCrowdIndex());
    EXPECT_EQ(2, c.GetCrowdIndex());
    a.SetEnabled(false);
    ASSERT_EQ(2, Manager().GetAgentCount());
    // Removing a from the front moved c, the last entry, into position 0. Both the array and c's
    // own index have to show it.
    EXPECT_EQ(&c, Manager().GetAgent(0));
    EXPECT_EQ(0, c.GetManagerIndex());
    EXPECT_EQ(-1, a.GetManagerIndex());
    EXPECT_EQ(-1, a.GetCrowdIndex());
}

TEST_F(NavMeshManagerTest, ASceneWithoutAMeshEmptiesTheCrowd)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    // Makes sure the agent really was in the crowd; otherwise the -1 after the reload would prove
    // nothing.
    ASSERT_NE(-1, agent.GetCrowdIndex());
    m_Settings->SetNavMesh(nullptr);
    ReloadScene();
    EXPECT_EQ(-1, agent.GetCrowdIndex());
    EXPECT_EQ(nullptr, Manager().GetNavMesh());
    // Capturing starts after the reload, so the message has to come from disabling and enabling
    // the agent without a mesh.
    LogCapture log;
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
}

TEST_F(NavMeshManagerTest, TheAvoidancePresetsRiseInQuality)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    const struct { int preset, ringSamples, ringCount, refineDepth; } cases[] = {
        { 1, 5, 2, 1 }, { 2, 5, 2, 2 }, { 3, 7, 2, 3 }, { 4, 7, 3, 3 },
    };
    for (const auto& c : cases)
    {
        const dtAvoidanceParams& preset = *Crowd().GetAvoidancePreset(c.preset);
        EXPECT_EQ(c.ringSamples, preset.ringSamples) << c.preset;
        EXPECT_EQ(c.ringCount, preset.ringCount) << c.preset;
        EXPECT_EQ(c.refineDepth, preset.refineDepth) << c.preset;
        // timeHorizon is not among the fields a preset overrides, so it shows that the rest is
        // copied from preset 0.
        EXPECT_EQ(Crowd().GetAvoidancePreset(0)->timeHorizon, preset.timeHorizon);
    }
}

TEST_F(NavMeshManagerTest, ObstaclesKeepTheirOwnSlotsAcrossAMeshLoad)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshObstacle& first = NewObstacle(Vector3f(3.5f, 0, 0.5f));
    NavMeshObstacle& second = NewObstacle(Vector3f(6.5f, 0, 0.5f));
    // Reset as components added from code are, once in the crowd: the slot stays.
    first.Reset();
    ASSERT_EQ(0, first.GetCrowdIndex());
    ASSERT_EQ(1, second.GetCrowdIndex());
    // Only the second obstacle is registered when the next mesh is loaded, which is why it gets
    // slot 0 there and the first gets slot 1 on its return.
    first.SetEnabled(false);
    EXPECT_EQ(-1, first.GetCrowdIndex());
    // A new mesh: the enabled obstacle comes back into the new crowd with a slot of its own.
    NavMeshTileWriter other = CorridorTile();
    LoadScene({ &other });
    EXPECT_EQ(0, second.GetCrowdIndex());
    first.SetEnabled(true);
    EXPECT_EQ(1, first.GetCrowdIndex());
    first.SetEnabled(false);
    // Disabling the first frees only its own slot.
    EXPECT_EQ(0, second.GetCrowdIndex());
    // Asks the crowd directly: slot 1 is free again, while slot 0 is still held by the second
    // obstacle.
    EXPECT_EQ(1, Crowd().AddObstacle());
}

TEST_F(NavMeshManagerTest, ObstaclesAreScaledCylindersThatFollowTheirTransform)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshObstacle& obstacle = NewObstacle(Vector3f(3.5f, 0, 0.5f));
    TransformOf(obstacle).SetLocalScale(Vector3f(2, 1, 3));
    // The larger horizontal scale sets the radius: max(2, 3) * 0.5 = 1.5. The height is 1 * 2.0 =
    // 2.0, and the radius is repeated as the third component.
    EXPECT_EQ(Vector3f(1.5f, 2.0f, 1.5f), obstacle.GetScaledDimensions());
    obstacle.SetRadius(-1);
    // A negative radius is raised to the minimum size, not rejected.
    EXPECT_EQ(1e-5f, obstacle.GetRadius());
    obstacle.SetVelocity(Vector3f(1, 0, 0));
    EXPECT_EQ(Vector3f(1, 0, 0), obstacle.GetVelocity());
    EXPECT_EQ(0x20u, obstacle.GetSupportedMessages());
}

TEST_F(NavMeshManagerTest, AnOffMeshLinkClaimsItsBakedLinkWhenLoaded)
{
    // The row has one gap, and the link leads over it from x 2.5 to x 4.5.
    NavMeshTileWriter tile = GridTile(0, 0, 7, 1, 1.0f, 0.0f, 0.0f, "###.###");
    const float from[3] = { 2.5f, 0, 0.5f }, to[3] = { 4.5f, 0, 0.5f };
    const int linkIndex = tile.AddOffMeshLink(from, to, 0.5f, false);
    NavMesh& mesh = LoadScene({ &tile });
    dtTiledMesh& tiled = *mesh.GetMesh();
    const dtPolyHandle link = PolyAt(tiled, 0, linkIndex);
    // Set before the component loads, so that the missing NAV_LINK_HAS_COST flag below shows that
    // claiming the link removed the override.
    tiled.SetOffMeshCostOverride(link, 9.0f);

    Kesto::GameObject& go = NewObject("Link", Vector3f(0, 0, 0));
    AddComponentsByName(go, "OffMeshLink", nullptr);
    OffMeshLink& component = Get<OffMeshLink>(go);
    component.SetLinkHandle(link);
    // The handle is set by hand first, because loading is the step that claims the link for this
    // component.
    component.AwakeAfterLoad(1);
    uint16_t state = 0;
    uint32_t owner = 0;
    ASSERT_EQ(NAV_SUCCESS, tiled.GetOffMeshLinkState(link, state));
    EXPECT_NE(0, state & NAV_LINK_HAS_OWNER);
    EXPECT_NE(0, state & NAV_LINK_ACTIVATED);
    EXPECT_EQ(0, state & NAV_LINK_HAS_COST);
    ASSERT_EQ(NAV_SUCCESS, tiled.GetOffMeshOwnerId(link, owner));
    EXPECT_EQ(uint32_t(component.GetInstanceID()), owner);
    EXPECT_FALSE(component.GetOccupied());

    // Setting the value the link already has must leave the mesh untouched; a real change must
    // move the counter.
    const uint32_t counter = tiled.GetChangeCounter();
    component.SetActivated(true);
    EXPECT_EQ(counter, tiled.GetChangeCounter());
    component.SetActivated(false);
    EXPECT_NE(counter, tiled.GetChangeCounter());
    ASSERT_EQ(NAV_SUCCESS, tiled.GetOffMeshLinkState(link, state));
    EXPECT_EQ(0, state & NAV_LINK_ACTIVATED);
}

TEST_F(NavMeshManagerTest, LayersHaveTheirDefaultsNamesAndSerializedFieldNames)
{
    EXPECT_EQ("Default", m_Layers->GetLayer(0).name);
    EXPECT_EQ("Not Walkable", m_Layers->GetLayer(1).name);
    EXPECT_EQ("Jump", m_Layers->GetLayer(2).name);
    EXPECT_EQ(2.0f, m_Layers->GetLayerCost(2));
    // Layer 31 is the last user layer and shows that the default cost reaches the end of the
    // table.
    EXPECT_EQ(1.0f, m_Layers->GetLayerCost(31));
    EXPECT_EQ(2, m_Layers->GetLayerFromName(EngineString("Jump")));
    EXPECT_EQ(-1, m_Layers->GetLayerFromName(EngineString("Water")));
    EXPECT_EQ(3, m_Layers->GetLayerFromName(EngineString("")));
    // The cases sit on both sides of the switch from built-in to user names: index 2 is the last
    // built-in layer, and index 3 starts the user count at 0.
    const struct { int index; const char* name; } names[] = {
        { 0, "Built-in Layer 0" }, { 2, "Built-in Layer 2" }, { 3, "User Layer 0" }, { 31, "User Layer 28" },
    };
    for (const auto& c : names)
    {
        char name[32];
        NavMeshLayers::LayerFieldName(c.index, name);
        EXPECT_STREQ(c.name, name);
    }
    LogCapture log;
    EXPECT_EQ(0.0f, m_Layers->GetLayerCost(32));
    // As an unsigned value, -1 is far above 31 and is refused just as 32 is. One bad read and one
    // bad write make two messages.
    m_Layers->SetLayerCost(unsigned(-1), 4.0f);
    EXPECT_EQ(2, log.Count("Index out of bounds"));
}
