/*
 * Runs a whole crowd on small grid meshes and checks what callers can observe: positions, states,
 * counts and whether links are free. World loads one tile into a mesh and starts the crowd on it;
 * a test then adds agents, requests targets and advances time with Steps. Maps are strings with
 * one character per cell of size 1, where # is floor and a dot is a gap, so the centre of cell i
 * lies at i + 0.5. Expected distances and step counts follow from Walker's speed of 2 and the
 * default step of 0.1.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <string>
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"

namespace
{
// The default flags leave out obstacle avoidance, separation, topology optimisation and link
// traversal, so a test that needs one of them must pass it. Equal priorities of 50 put no agent
// above another.
dtCrowdMemberParams Walker(uint8_t flags = MEMBER_AUTO_BRAKING | MEMBER_ANTICIPATE_TURNS | MEMBER_OPTIMIZE_VISIBILITY)
{
    dtCrowdMemberParams params = {};
    params.radius = 0.3f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 2.0f;
    params.priority = 50;
    params.updateFlags = flags;
    params.avoidanceType = 0;
    params.walkableMask = 0xFFFFFFFFu;
    return params;
}

// Members are destroyed in reverse order, so the crowd goes first, while the mesh it was started
// on still exists; keep this order of declaration.
struct World
{
    NavMeshTileWriter tile;
    dtTiledMesh mesh;
    dtAgentCrowd crowd;

    World(int nx, int nz, const char* cells, int maxAgents = 4) : tile(GridTile(0, 0, nx, nz, 1.0f, 0.0f, 0.0f, cells))
    {
        Load(maxAgents);
    }
    explicit World(NavMeshTileWriter&& writer, int maxAgents = 4) : tile(std::move(writer))
    {
        Load(maxAgents);
    }
    void Load(int maxAgents)
    {
        // Nearest-polygon searches test their box only on tiles with a bounds tree.
        tile.SetBoundsTree(true);
        EXPECT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &tile }, 100.0f, 4, 1024));
        EXPECT_TRUE(crowd.Init(maxAgents, 0.5f, &mesh, 100));
    }
    dtPolyHandle Nearest(const float* p) const
    {
        dtAreaFilter filter;
        const float extents[3] = { 1, 1, 1 };
        dtPolyHandle ref = 0;
        float nearest[3];
        crowd.GetQuery()->FindNearestPoly(p, extents, &filter, &ref, nearest);
        return ref;
    }
    void Steps(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            crowd.Update(dt, nullptr, nullptr);
    }
};
}

// Four slots are full after i = 3, so the fifth agent makes the crowd grow to 8 and still gets
// index 4. Its spot is x 0.5, z 1.5, the start of the second row.
TEST(AgentCrowd, AgentsGrowTheCrowdByDoubling)
{
    World w(4, 4, "################");
    for (int i = 0; i < 5; ++i)
    {
        const float p[3] = { 0.5f + (i % 4), 0, 0.5f + (i / 4) };
        EXPECT_EQ(i, w.crowd.AddAgent(p, Walker()));
    }
    EXPECT_EQ(8, w.crowd.GetAgentCount());
    EXPECT_FLOAT_EQ(0.5f, w.crowd.GetAgent(0)->position[0]);
    EXPECT_EQ(1, w.crowd.GetAgent(3)->active);
    EXPECT_EQ(MEMBER_STATE_IDLE, w.crowd.GetAgent(4)->state);
    // Nothing within (2, 1.5, 2) x 0.5 of a point in the next cell.
    const float far[3] = { 150, 0, 150 };
    EXPECT_EQ(-1, w.crowd.AddAgent(far, Walker()));
    EXPECT_EQ(nullptr, w.crowd.GetAgent(8));
    EXPECT_EQ(nullptr, w.crowd.GetAgent(-1));
    w.crowd.RemoveAgent(99);
}

TEST(AgentCrowd, AgentWalksToItsTargetAndSnapsOntoIt)
{
    World w(10, 1, "##########");
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 9.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker());
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    EXPECT_EQ(1, w.crowd.GetMoveRequestCount());
    EXPECT_EQ(MEMBER_STATE_WALKING, w.crowd.GetAgent(agent)->state);
    w.Steps(2);
    EXPECT_EQ(0, w.crowd.GetMoveRequestCount());
    // Two steps at speed 2 cover at most 0.4, so the agent is still in the first cell and the
    // corridor keeps all ten polygons of the row.
    EXPECT_EQ(10, w.crowd.GetAgent(agent)->corridor.GetPathCount());
    EXPECT_GT(w.crowd.GetAgent(agent)->position[0], 0.5f);
    EXPECT_NEAR(9.0f - (w.crowd.GetAgent(agent)->position[0] - 0.5f), w.crowd.GetRemainingDistance(agent), 1e-4f);
    // Nine units at speed 2 take 4.5 seconds, or 45 steps, so 100 leave ample room for starting
    // and braking.
    w.Steps(100);
    const dtCrowdMember* member = w.crowd.GetAgent(agent);
    // Exact equality is meant here: the agent has to be placed on the target, not just come near
    // it.
    EXPECT_EQ(target[0], member->position[0]);
    EXPECT_EQ(target[2], member->position[2]);
    EXPECT_EQ(0.0f, dtLength(member->velocity));
    EXPECT_EQ(0.0f, w.crowd.GetRemainingDistance(agent));
}

// A dt of zero or less must return before requests are served or agents move, so the count stays
// at 1. Once the agent is removed, a step of normal length leaves the request in the list as well.
TEST(AgentCrowd, StepsWithoutTimeOrAgentsDoNothing)
{
    World w(4, 1, "####");
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 3.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker());
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    w.crowd.Update(0.0f, nullptr, nullptr);
    w.crowd.Update(-1.0f, nullptr, nullptr);
    EXPECT_EQ(1, w.crowd.GetMoveRequestCount());
    EXPECT_EQ(0.5f, w.crowd.GetAgent(agent)->position[0]);
    w.crowd.RemoveAgent(agent);
    w.Steps(1);
    EXPECT_EQ(1, w.crowd.GetMoveRequestCount()) << "no active agent: requests wait";
}

// With slots 0 to 2 taken, freeing 0 makes it the next one handed out; then 3 fills the capacity
// of 4, and the obstacle after that doubles it to 8.
TEST(AgentCrowd, ObstacleSlotsAreReusedAndDouble)
{
    World w(4, 1, "####");
    EXPECT_EQ(4, w.crowd.GetObstacleCapacity());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, w.crowd.AddObstacle());
    w.crowd.RemoveObstacle(0);
    EXPECT_EQ(0, w.crowd.AddObstacle());
    EXPECT_EQ(3, w.crowd.AddObstacle());
    EXPECT_EQ(4, w.crowd.AddObstacle());
    EXPECT_EQ(8, w.crowd.GetObstacleCapacity());
    const float size[3] = { 0.5f, 1.0f, 0 };
    w.crowd.SetObstacleSize(7, size);
    w.crowd.SetObstacleSize(-1, size);
    w.crowd.RemoveObstacle(12);
}

TEST(AgentCrowd, AgentsPassEachOther)
{
    World w(10, 3, std::string(30, '#').c_str());
    const uint8_t flags = MEMBER_AUTO_BRAKING | MEMBER_ANTICIPATE_TURNS | MEMBER_OBSTACLE_AVOIDANCE | MEMBER_SEPARATION;
    // Both walk the same line towards each other's start, so without avoidance they would meet
    // head-on halfway, at x = 5.
    const float a[3] = { 0.5f, 0, 1.5f }, b[3] = { 9.5f, 0, 1.5f };
    const int first = w.crowd.AddAgent(a, Walker(flags));
    const int second = w.crowd.AddAgent(b, Walker(flags));
    ASSERT_TRUE(w.crowd.RequestTarget(first, w.Nearest(b), b));
    ASSERT_TRUE(w.crowd.RequestTarget(second, w.Nearest(a), a));
    float closest = 100.0f;
    for (int i = 0; i < 150; ++i)
    {
        w.Steps(1);
        closest = dtMin(closest, dtDistance2D(w.crowd.GetAgent(first)->position, w.crowd.GetAgent(second)->position));
    }
    // Two radii of 0.3 touch at a distance of 0.6, so this bound lets the agents overlap by less
    // than 0.15.
    EXPECT_GT(closest, 0.45f);
    EXPECT_GT(w.crowd.GetVelocitySampleCount(), -1);
    EXPECT_NEAR(b[0], w.crowd.GetAgent(first)->position[0], 0.05f);
    EXPECT_NEAR(a[0], w.crowd.GetAgent(second)->position[0], 0.05f);
}

// Two agents at the same point with the same target have no direction between them along which to
// part. The target lies along x, so the check looks at the sideways difference in z and accepts
// either sign.
TEST(AgentCrowd, AgentsAtOnePointPartSideways)
{
    World w(6, 6, std::string(36, '#').c_str());
    const float p[3] = { 3, 0, 3 };
    const uint8_t flags = MEMBER_OBSTACLE_AVOIDANCE;
    const int first = w.crowd.AddAgent(p, Walker(flags));
    const int second = w.crowd.AddAgent(p, Walker(flags));
    const float target[3] = { 5.5f, 0, 3 };
    ASSERT_TRUE(w.crowd.RequestTarget(first, w.Nearest(target), target));
    ASSERT_TRUE(w.crowd.RequestTarget(second, w.Nearest(target), target));
    w.Steps(3);
    const float dz = w.crowd.GetAgent(first)->position[2] - w.crowd.GetAgent(second)->position[2];
    EXPECT_GT(std::fabs(dz), 0.001f);
}

TEST(AgentCrowd, OffMeshLinkIsTraversedWithTheBlend)
{
    // Cell 2 is a gap, so the link from x = 1.5 to x = 3.5 is the one way across.
    NavMeshTileWriter tile = GridTile(0, 0, 5, 1, 1.0f, 0.0f, 0.0f, "##.##");
    const float from[3] = { 1.5f, 0, 0.5f }, to[3] = { 3.5f, 0, 0.5f };
    const int linkIndex = tile.AddOffMeshLink(from, to, 0.5f, false);
    World w(std::move(tile));
    const dtPolyHandle link = PolyAt(w.mesh, 0, linkIndex);
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 4.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker(MEMBER_AUTO_BRAKING | MEMBER_AUTO_TRAVERSE_LINKS));
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    // The checks inside the loop run only while the agent is on the link, so without this flag
    // they could be skipped unnoticed.
    bool crossed = false;
    for (int i = 0; i < 100; ++i)
    {
        w.Steps(1);
        if (w.crowd.GetAgent(agent)->state == MEMBER_STATE_OFFMESH)
        {
            crossed = true;
            const dtLinkTraversal* traversal = w.crowd.GetLinkTraversal(agent);
            EXPECT_EQ(link, traversal->linkHandle);
            EXPECT_FLOAT_EQ(2.0f, traversal->tmax);
            EXPECT_FALSE(w.mesh.IsOffMeshLinkFree(link));
        }
    }
    EXPECT_TRUE(crossed);
    // The link is held during the crossing and must be given back at its end, or later agents
    // would find it occupied.
    EXPECT_TRUE(w.mesh.IsOffMeshLinkFree(link));
    EXPECT_EQ(target[0], w.crowd.GetAgent(agent)->position[0]);
}

TEST(AgentCrowd, OccupiedLinkMakesTheAgentWaitAndClearTargetFreesIt)
{
    NavMeshTileWriter tile = GridTile(0, 0, 5, 1, 1.0f, 0.0f, 0.0f, "##.##");
    const float from[3] = { 1.5f, 0, 0.5f }, to[3] = { 3.5f, 0, 0.5f };
    const int linkIndex = tile.AddOffMeshLink(from, to, 0.5f, false);
    World w(std::move(tile));
    const dtPolyHandle link = PolyAt(w.mesh, 0, linkIndex);
    // Marking the link by hand plays the part of another agent on it. The walker starts 0.3 before
    // the link, close enough to reach it within three steps.
    ASSERT_EQ(NAV_SUCCESS, w.mesh.SetOffMeshOccupied(link, true));
    const float start[3] = { 1.2f, 0, 0.5f }, target[3] = { 4.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker(MEMBER_AUTO_TRAVERSE_LINKS));
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    w.Steps(3);
    EXPECT_EQ(MEMBER_STATE_WAITING_FOR_LINK, w.crowd.GetAgent(agent)->state);
    EXPECT_EQ(0.0f, w.crowd.GetAgent(agent)->desiredSpeed);
    ASSERT_EQ(NAV_SUCCESS, w.mesh.SetOffMeshOccupied(link, false));
    w.Steps(1);
    EXPECT_EQ(MEMBER_STATE_OFFMESH, w.crowd.GetAgent(agent)->state);
    EXPECT_FALSE(w.mesh.IsOffMeshLinkFree(link));
    // Dropping the target during the crossing has to release the link at once, without another
    // step, or it would stay occupied.
    w.crowd.ClearTarget(agent);
    EXPECT_TRUE(w.mesh.IsOffMeshLinkFree(link));
    EXPECT_EQ(MEMBER_STATE_IDLE, w.crowd.GetAgent(agent)->state);
}

namespace
{
// The open map holds starts less stops per label, so zero means balanced; started counts the
// starts, which tells a balanced timer from one that did not run.
class RecordingContext : public dtContext
{
public:
    void StartTimer(int label) override { open[label]++; started[label]++; }
    void StopTimer(int label) override { open[label]--; }
    int32_t AccumulatedTime(int) override { return 0; }
    std::map<int, int> open, started;
};
}

TEST(AgentCrowd, TimersWrapEveryPhaseWhenTimingIsOn)
{
    World w(6, 1, "######");
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 5.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker(MEMBER_OBSTACLE_AVOIDANCE));
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    RecordingContext context;
    w.crowd.Update(0.1f, nullptr, &context);
    EXPECT_TRUE(context.started.empty());
    context.timingEnabled = 1;
    w.crowd.Update(0.1f, nullptr, &context);
    for (int label = 1; label <= 8; ++label)
    {
        // Reading a missing label from the map inserts zero, so a timer that was not started fails
        // here instead of passing as balanced.
        EXPECT_LE(1, context.started[label]) << label;
        EXPECT_EQ(0, context.open[label]) << label;
    }
    EXPECT_EQ(2, context.started[7]);
}

TEST(AgentCrowd, HigherPriorityValuesAreLeftOutOfTheNeighbourList)
{
    World w(6, 3, std::string(18, '#').c_str());
    const uint8_t flags = MEMBER_OBSTACLE_AVOIDANCE;
    // Touching, so each is a neighbour of the other in time.
    const float a[3] = { 1.5f, 0, 1.5f }, b[3] = { 1.9f, 0, 1.5f };
    dtCrowdMemberParams low = Walker(flags), high = Walker(flags);
    high.priority = 60;
    const int first = w.crowd.AddAgent(a, low);
    const int second = w.crowd.AddAgent(b, high);
    w.Steps(1);
    // The agent with priority 50 lists the one with 60, but not the reverse: here the neighbour
    // whose value is lower than the agent's own is left out.
    EXPECT_EQ(1, w.crowd.GetAgent(first)->neighbourCount);
    EXPECT_EQ(0, w.crowd.GetAgent(second)->neighbourCount);
}

TEST(AgentCrowd, OnlyTheLongestWaitingAgentIsResearchedPerStep)
{
    World w(10, 3, std::string(30, '#').c_str());
    int agents[3];
    for (int i = 0; i < 3; ++i)
    {
        const float p[3] = { 0.5f, 0, 0.5f + i }, target[3] = { 9.5f, 0, 0.5f + i };
        agents[i] = w.crowd.AddAgent(p, Walker(MEMBER_OPTIMIZE_TOPOLOGY));
        ASSERT_TRUE(w.crowd.RequestTarget(agents[i], w.Nearest(target), target));
    }
    // These steps span 0.4 seconds, so the 0.45 set below puts the second agent ahead of the other
    // two, and the next research has to go to it.
    w.Steps(4, 0.1f);
    // The second agent has waited longest.
    const_cast<dtCrowdMember*>(w.crowd.GetAgent(agents[1]))->topologyTimer = 0.45f;
    w.Steps(1, 0.1f);
    int reset = 0;
    for (int agent : agents)
        reset += w.crowd.GetAgent(agent)->topologyTimer == 0.0f;
    EXPECT_EQ(1, reset);
    EXPECT_EQ(0.0f, w.crowd.GetAgent(agents[1])->topologyTimer);
}

TEST(AgentCrowd, SettingTheSameAreaCostKeepsThePath)
{
    World w(6, 1, "######");
    const float start[3] = { 0.5f, 0, 0.5f }, target[3] = { 5.5f, 0, 0.5f };
    const int agent = w.crowd.AddAgent(start, Walker());
    ASSERT_TRUE(w.crowd.RequestTarget(agent, w.Nearest(target), target));
    w.Steps(2);
    const uint32_t stamp = w.crowd.GetAgent(agent)->corridor.GetStamp();
    ASSERT_NE(0u, stamp);
    // A cost of 1 is already in effect, so the path and its stamp are kept; the change to 2 has to
    // reset the stamp to 0, because the path was found with the old cost.
    w.crowd.SetAreaCost(agent, 0, 1.0f);
    EXPECT_EQ(stamp, w.crowd.GetAgent(agent)->corridor.GetStamp());
    w.crowd.SetAreaCost(agent, 0, 2.0f);
    EXPECT_EQ(0u, w.crowd.GetAgent(agent)->corridor.GetStamp());
    w.crowd.SetAreaCost(agent, 40, 2.0f);
    w.crowd.SetAreaCost(17, 0, 2.0f);
}
