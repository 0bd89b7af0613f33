/*
 * Runs agents in a small real scene and compares three views of them: the agent's getters, its
 * member in the crowd and its transform. A typical test writes a tile, loads it, creates an agent
 * and steps some frames. The order matters, because an agent tries to join the crowd when it is
 * created and stays out if no mesh is loaded. The corridor tile is a row of ten polygons along x,
 * so points such as 0.5 and 9.5 lie on its first and last. LogCapture collects the messages for
 * the tests where the agent is off the crowd or gets a bad index.
 */
#include <cmath>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/NavMesh/NavigationSceneTestSupport.h"

namespace
{
    // Adds nothing to the scene fixture; it gives the tests below their suite name.
    class NavMeshAgentTest : public NavigationSceneTest
    {
    };

    // Leaves height out, so that it measures progress along the floor alone.
    float DistanceXZ(const Vector3f& a, const Vector3f& b)
    {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
}

TEST_F(NavMeshAgentTest, WalksTheCorridorToItsDestinationAndItsTransformFollows)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    ASSERT_NE(-1, agent.GetCrowdIndex());
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.5f, 0, 0.5f)));
    Transform& transform = TransformOf(agent);
    float last = DistanceXZ(transform.GetPosition(), Vector3f(9.5f, 0, 0.5f));
    for (int frame = 0; frame < 60; ++frame)
    {
        Step(1);
        const float now = DistanceXZ(transform.GetPosition(), Vector3f(9.5f, 0, 0.5f));
        // The distance may stall but not grow, which catches an agent that overshoots or swings
        // back. The small margin allows for rounding.
        EXPECT_LE(now, last + 1e-4f) << "frame " << frame;
        last = now;
    }
    EXPECT_LT(last, 0.1f);
    EXPECT_NEAR(0.0f, transform.GetPosition().y, 1e-4f);
    // Walking along +x turns the agent to face +x.
    EXPECT_NEAR(3.14159265f / 2, QuaternionToEuler(transform.GetRotation()).y, 0.05f);
}

// The two reasons for staying out have separate messages: no mesh at all, and a mesh that is too
// far away.
TEST_F(NavMeshAgentTest, AgentsOffTheMeshStayOutOfTheCrowdWithTheirWarning)
{
    {
        LogCapture log;
        NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
        EXPECT_EQ(-1, agent.GetCrowdIndex());
        EXPECT_TRUE(log.Contains("Failed to create agent because there is no valid NavMesh"));
    }
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    LogCapture log;
    // The corridor lies near z = 0.5, so z = 40 is out of reach of the snap to the mesh.
    NavMeshAgent& far = NewAgent(Vector3f(0.5f, 0, 40.0f));
    EXPECT_EQ(-1, far.GetCrowdIndex());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    // The agent above has logged the same sentence that the failed Warp should log; without
    // clearing, the check after the Warp would pass on the old entry.
    log.clear();
    NavMeshAgent& agent = NewAgent(Vector3f(2.5f, 0, 0.5f));
    ASSERT_NE(-1, agent.GetCrowdIndex());
    EXPECT_FALSE(agent.Warp(Vector3f(2.5f, 0, 60.0f)));
    EXPECT_EQ(-1, agent.GetCrowdIndex());
    EXPECT_TRUE(log.Contains("Failed to create agent because it is not close enough to the NavMesh"));
    // A failed Warp is not final: the same agent joins the crowd again once it is put near the
    // mesh.
    EXPECT_TRUE(agent.Warp(Vector3f(6.5f, 0, 0.5f)));
    EXPECT_NEAR(6.5f, Crowd().GetAgent(agent.GetCrowdIndex())->position[0], 1e-4f);
}

// No scene is loaded, so the agent is off the crowd for the whole test.
TEST_F(NavMeshAgentTest, OperationsOffTheCrowdLogTheirErrorAndReturnNeutralValues)
{
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    ASSERT_EQ(-1, agent.GetCrowdIndex());
    LogCapture log;
    NavMeshPathData path;
    // Sevens mark the fields, so that a query writing to its output in spite of the failure shows
    // up after the loop.
    NavMeshHit hit { Vector3f(7, 7, 7), Vector3f(7, 7, 7), 7, 7, 7 };
    const Vector3f target(1, 0, 1);
    // Table of method name and call. The lambdas capture nothing, which lets them convert to plain
    // function pointers. A lambda returns true when the method gave its neutral value; for methods
    // without a result it just returns true and the log is the real check.
    const struct
    {
        const char* name;
        bool (*call)(NavMeshAgent&, NavMeshPathData&, NavMeshHit&);
    } cases[] = {
        { "SetDestination", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { return !a.SetDestination(Vector3f(1, 0, 1)); } },
        { "GetRemainingDistance", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { return std::isinf(a.GetRemainingDistance()); } },
        { "CalculatePolygonPath", [](NavMeshAgent& a, NavMeshPathData& p, NavMeshHit&) { return a.CalculatePolygonPath(Vector3f(1, 0, 1), p) == 0; } },
        { "SetPath", [](NavMeshAgent& a, NavMeshPathData& p, NavMeshHit&) { return !a.SetPath(p); } },
        { "ResetPath", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.ResetPath(); return true; } },
        { "DistanceToEdge", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit& h) { return !a.DistanceToEdge(h); } },
        { "Raycast", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit& h) { return !a.Raycast(Vector3f(1, 0, 1), h); } },
        { "SamplePathPosition", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit& h) { return !a.SamplePathPosition(~0u, 5, h); } },
        { "Move", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.Move(Vector3f(1, 0, 0)); return true; } },
        { "Stop", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.Stop(true); return true; } },
        { "Resume", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.Resume(); return true; } },
        { "CompleteOffMeshLink", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.CompleteOffMeshLink(); return true; } },
        { "SetLayerCost", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { a.SetLayerCost(1, 3); return true; } },
        { "GetLayerCost", [](NavMeshAgent& a, NavMeshPathData&, NavMeshHit&) { return a.GetLayerCost(1) == 0.0f; } },
    };
    for (const auto& c : cases)
    {
        log.clear();
        EXPECT_TRUE(c.call(agent, path, hit)) << c.name;
        const std::string expected = std::string("\"") + c.name + "\" can only be called on an active agent that has been placed on a NavMesh.";
        // Exactly one message: SetPath calls ResetPath, which makes the same check, so it has to
        // return before it gets there.
        EXPECT_EQ(1, log.Count(expected)) << c.name;
    }
    EXPECT_EQ(7, hit.hit);
    EXPECT_EQ(7.0f, hit.distance);
    EXPECT_EQ(kPathInvalid, path.status);
    // The state queries stay silent.
    log.clear();
    EXPECT_FALSE(agent.HasPath());
    EXPECT_FALSE(agent.IsPathPending());
    EXPECT_EQ(kPathInvalid, agent.GetPathStatus());
    EXPECT_FALSE(agent.IsPathStale());
    // Filled with ones so that the reset to zero can be seen even though the call fails.
    OffMeshLinkData link { 1, 1, 1, 1, Vector3f(1, 1, 1), Vector3f(1, 1, 1) };
    EXPECT_FALSE(agent.GetNextOffMeshLinkData(link));
    EXPECT_EQ(0, link.valid);
    EXPECT_EQ(0.0f, link.end.x);
    EXPECT_TRUE(log.entries().empty());
    (void)target;
}

TEST_F(NavMeshAgentTest, ParametersAreClampedAndReachTheCrowdScaled)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    // The defaults.
    EXPECT_EQ(0.5f, agent.GetRadius());
    EXPECT_EQ(2.0f, agent.GetHeight());
    EXPECT_EQ(3.5f, agent.GetSpeed());
    EXPECT_EQ(120.0f, agent.GetAngularSpeed());
    EXPECT_EQ(8.0f, agent.GetAcceleration());
    EXPECT_EQ(0.0f, agent.GetStoppingDistance());
    EXPECT_EQ(50, agent.GetAvoidancePriority());
    EXPECT_EQ(4, agent.GetObstacleAvoidanceType());
    EXPECT_EQ(0xFFFFFFFFu, agent.GetWalkableMask());
    EXPECT_TRUE(agent.GetAutoTraverseOffMeshLink() && agent.GetAutoBraking() && agent.GetAutoRepath());
    EXPECT_TRUE(agent.GetUpdatePosition() && agent.GetUpdateRotation());

    // The reference is kept over the setters below, so the test reads what they write to the live
    // member.
    const dtCrowdMember& member = *Crowd().GetAgent(agent.GetCrowdIndex());
    EXPECT_EQ(28 | 2 | 0x20 | 0x40, member.params.updateFlags);
    // 99 minus the default priority of 50.
    EXPECT_EQ(49, member.params.priority);

    agent.SetSpeed(-1);
    EXPECT_EQ(0.0f, agent.GetSpeed());
    agent.SetSpeed(1e20f);
    EXPECT_EQ(1e15f, agent.GetSpeed());
    agent.SetRadius(0);
    EXPECT_EQ(1e-5f, agent.GetRadius());
    // 150 is cut to 99 and reversed to 0; -3 below is raised to 0 and reversed to 99. Both the
    // stored and the reversed value are checked.
    agent.SetAvoidancePriority(150);
    EXPECT_EQ(99, agent.GetAvoidancePriority());
    EXPECT_EQ(0, member.params.priority);
    agent.SetAvoidancePriority(-3);
    EXPECT_EQ(0, agent.GetAvoidancePriority());
    EXPECT_EQ(99, member.params.priority);

    agent.SetRadius(0.5f);
    // Changing the scale is enough to update the member. The radius takes the larger horizontal
    // scale, 0.5 * 2 = 1, and the height takes the vertical one, 2 * 3 = 6.
    TransformOf(agent).SetLocalScale(Vector3f(2, 3, 0.5f));
    EXPECT_FLOAT_EQ(1.0f, member.params.radius);
    EXPECT_FLOAT_EQ(6.0f, member.params.height);

    // Types past the presets keep the script's value and hand the crowd the last preset.
    agent.SetObstacleAvoidanceType(200);
    EXPECT_EQ(200, agent.GetObstacleAvoidanceType());
    EXPECT_EQ(7, member.params.avoidanceType);
    // Type 0 is checked through the flag, because it means no avoidance and not merely the first
    // preset.
    agent.SetObstacleAvoidanceType(0);
    EXPECT_EQ(0, member.params.updateFlags & MEMBER_OBSTACLE_AVOIDANCE);
    agent.SetObstacleAvoidanceType(-5);
    EXPECT_EQ(0, member.params.avoidanceType);
}

TEST_F(NavMeshAgentTest, ScriptMovesReachTheCrowdButTheAgentsOwnWritesDoNotEcho)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& first = NewAgent(Vector3f(0.5f, 0, 0.5f));
    NavMeshAgent& second = NewAgent(Vector3f(5.5f, 0, 0.5f));
    // The second agent rides on the first one's object: its own transform moves with every
    // write of the first.
    TransformOf(second).SetParent(&TransformOf(first));
    // Moves the parent by 3, so the child goes from 5.5 to 8.5, and both members have to follow
    // without a frame being stepped.
    TransformOf(first).SetPosition(Vector3f(3.5f, 0, 0.5f));
    EXPECT_NEAR(3.5f, Crowd().GetAgent(first.GetCrowdIndex())->position[0], 1e-4f);
    EXPECT_NEAR(8.5f, Crowd().GetAgent(second.GetCrowdIndex())->position[0], 1e-4f);

    // The first agent's write-back moves the child; the child hears of it, the first does not.
    second.SetUpdatePosition(false);
    // With its position updates off the second agent does not write its own transform, so whatever
    // moves that transform now comes from the parent.
    ASSERT_TRUE(first.SetDestination(Vector3f(1.5f, 0, 0.5f)));
    Step(3);
    const float crowdX = Crowd().GetAgent(first.GetCrowdIndex())->position[0];
    EXPECT_NEAR(crowdX, TransformOf(first).GetPosition().x, 1e-4f);
    // Shows that the write guard belongs to one agent: the first ignores its own write, while the
    // second takes the same write as a move from outside.
    EXPECT_NEAR(TransformOf(second).GetPosition().x, Crowd().GetAgent(second.GetCrowdIndex())->position[0], 1e-4f);
}

TEST_F(NavMeshAgentTest, TurnsAtItsAngularSpeedAndNeverPastTheDirectionOfTravel)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(2.5f, 0, 0.5f));
    // Keeps the agent from steering, so that the velocity set by hand in the loop is what it turns
    // towards.
    agent.Stop(false);
    Step(1);
    const float crowdVelocity[3] = { 1, 0, 0 };
    float previous = 0.0f;
    for (int frame = 0; frame < 40; ++frame)
    {
        // Set again before every frame, since a stopped agent would not keep the velocity by
        // itself.
        Crowd().SetAgentVelocity(agent.GetCrowdIndex(), crowdVelocity);
        Step(1);
        const float yaw = QuaternionToEuler(TransformOf(agent).GetRotation()).y;
        // At 120 degrees per second and 0.1 seconds per frame a step is at most 12 degrees, about
        // 0.209 radians. A quarter turn therefore takes 8 frames at full rate, well within the 40
        // stepped.
        EXPECT_LE(yaw - previous, 120.0f / 180.0f * 3.14159265f * 0.1f + 1e-4f);
        // With the upper bound on the next line this rules out turning back as well as turning
        // past +x.
        EXPECT_GE(yaw, previous);
        EXPECT_LE(yaw, 3.14159265f / 2 + 1e-4f);
        previous = yaw;
    }
    EXPECT_NEAR(3.14159265f / 2, previous, 1e-2f);
}

TEST_F(NavMeshAgentTest, NothingMovesWhileTimeStands)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.5f, 0, 0.5f)));
    GetTimeManager().SetTimeScale(0.0f);
    Step(5);
    // Compared exactly: with a time scale of 0 there should be no movement at all, not merely a
    // small one.
    EXPECT_EQ(0.5f, TransformOf(agent).GetPosition().x);
    EXPECT_EQ(0.5f, Crowd().GetAgent(agent.GetCrowdIndex())->position[0]);
}

TEST_F(NavMeshAgentTest, StopsWithinItsStoppingDistanceAndStopHoldsItUntilANewDestination)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    agent.SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.5f, 0, 0.5f)));
    Step(60);
    // Arrival sets its own bit and leaves kStopped clear, so the two kinds of standing still can
    // be told apart.
    EXPECT_NE(0, agent.GetStateFlags() & NavMeshAgent::kWithinStoppingDistance);
    EXPECT_EQ(0, agent.GetStateFlags() & NavMeshAgent::kStopped);
    EXPECT_GT(9.5f - TransformOf(agent).GetPosition().x, 0.5f);

    // With the stopping distance at 0 the agent is no longer close enough by that rule, so it is
    // Stop that holds it in the frames that follow.
    agent.SetStoppingDistance(0.0f);
    agent.Stop(true);
    const Vector3f held = TransformOf(agent).GetPosition();
    Step(10);
    EXPECT_EQ(held.x, TransformOf(agent).GetPosition().x);
    // The new destination clears kStopped but does not undo the freeze of the transform, which the
    // two checks below tell apart.
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.5f, 0, 0.5f)));
    Step(30);
    // Moving again in the crowd, but the transform waits for update position.
    EXPECT_EQ(held.x, TransformOf(agent).GetPosition().x);
    EXPECT_GT(Crowd().GetAgent(agent.GetCrowdIndex())->position[0], held.x + 0.5f);
    agent.SetUpdatePosition(true);
    EXPECT_FALSE(agent.GetUpdatePosition() == false);
}

TEST_F(NavMeshAgentTest, CrossesAnOffMeshLinkAndReportsIt)
{
    // Seven cells with a gap at the fourth, so x from 3 to 4 has no floor and the link from 2.5 to
    // 4.5 is the one way across.
    NavMeshTileWriter tile = GridTile(0, 0, 7, 1, 1.0f, 0.0f, 0.0f, "###.###");
    const float from[3] = { 2.5f, 0, 0.5f }, to[3] = { 4.5f, 0, 0.5f };
    const int linkIndex = tile.AddOffMeshLink(from, to, 0.5f, false, 1, 0, 7);
    NavMesh& mesh = LoadScene({ &tile });
    const dtPolyHandle link = PolyAt(*mesh.GetMesh(), 0, linkIndex);
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(6.5f, 0, 0.5f)));
    // One step lets the path arrive, so that the link can be found ahead in the corridor.
    Step(1);
    OffMeshLinkData next {};
    ASSERT_TRUE(agent.GetNextOffMeshLinkData(next));
    EXPECT_EQ(1, next.valid);
    EXPECT_EQ(1, next.activated);
    // The last argument given to AddOffMeshLink comes back as the link type.
    EXPECT_EQ(7, next.linkType);
    EXPECT_NEAR(2.5f, next.start.x, 1e-4f);
    EXPECT_NEAR(4.5f, next.end.x, 1e-4f);
    bool crossed = false;
    // Ends at the first frame that finds the agent on the link, since the crossing takes just part
    // of the walk.
    for (int frame = 0; frame < 60 && !crossed; ++frame)
    {
        Step(1);
        OffMeshLinkData current {};
        if (agent.IsOnOffMeshLink() && agent.GetCurrentOffMeshLinkData(current))
        {
            crossed = true;
            EXPECT_NEAR(4.5f, current.end.x, 1e-4f);
            // Switching the link off under the agent reaches the mesh.
            agent.ActivateCurrentOffMeshLink(false);
            uint16_t state = 0;
            ASSERT_EQ(NAV_SUCCESS, mesh.GetMesh()->GetOffMeshLinkState(link, state));
            EXPECT_EQ(0, state & NAV_LINK_ACTIVATED);
        }
    }
    // Without this the test would pass even if the agent were not once seen on the link, because
    // the checks inside the loop would not have run.
    EXPECT_TRUE(crossed);
    // Switching the link off does not strand an agent that is already crossing: it still reaches
    // its destination.
    Step(60);
    EXPECT_NEAR(6.5f, TransformOf(agent).GetPosition().x, 0.1f);
}

TEST_F(NavMeshAgentTest, SetPathCopyPathAndSamplePathPosition)
{
    NavMeshTileWriter tile = CorridorTile();
    NavMesh& mesh = LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    NavMeshPathData path;
    // A freshly made path is not valid and has to be refused.
    EXPECT_FALSE(agent.SetPath(path));
    // One polygon per cell from x = 0.5 to x = 9.5 makes ten, all of which SetPath and CopyPathTo
    // have to carry through.
    ASSERT_EQ(10, agent.CalculatePolygonPath(Vector3f(9.5f, 0, 0.5f), path));
    EXPECT_EQ(kPathComplete, path.status);
    ASSERT_TRUE(agent.SetPath(path));
    EXPECT_TRUE(agent.HasPath());
    NavMeshPathData copy;
    agent.CopyPathTo(copy);
    EXPECT_EQ(10, copy.polygonCount);
    EXPECT_EQ(path.polygons[9], copy.polygons[9]);
    EXPECT_NEAR(9.5f, copy.endPosition.x, 1e-4f);

    // The step gives the member its corners. Without corners SamplePathPosition returns early with
    // distance 0, and the check for 2.0 below would fail.
    Step(1);
    NavMeshHit hit {};
    EXPECT_FALSE(agent.SamplePathPosition(~0u, 0.0f, hit));
    EXPECT_EQ(0.0f, hit.distance);
    EXPECT_EQ(0, hit.hit);
    // False because nothing blocks the corridor. The sample then lies exactly 2 units further
    // along x than the corridor position.
    EXPECT_FALSE(agent.SamplePathPosition(~0u, 2.0f, hit));
    EXPECT_EQ(2.0f, hit.distance);
    EXPECT_NEAR(Crowd().GetAgent(agent.GetCrowdIndex())->corridor.GetPos()[0] + 2.0f, hit.position.x, 1e-3f);
    (void)mesh;
}

TEST_F(NavMeshAgentTest, LayerCostsReachEveryAgentAndOutOfRangeLayersAreRefused)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    EXPECT_EQ(2.0f, agent.GetLayerCost(2));
    agent.SetLayerCost(2, 7.0f);
    EXPECT_EQ(7.0f, agent.GetLayerCost(2));
    // A cost set for the whole project replaces the agent's own 7, so the later of the two calls
    // wins.
    m_Layers->SetLayerCost(2, 5.0f);
    EXPECT_EQ(5.0f, agent.GetLayerCost(2));
    LogCapture log;
    // 32 is refused as the index just past the end, and -1 on the next line turns into a huge
    // unsigned value. Each logs once, which gives the two messages counted below.
    EXPECT_EQ(0.0f, agent.GetLayerCost(32));
    agent.SetLayerCost(unsigned(-1), 3.0f);
    EXPECT_EQ(2, log.Count("Index out of bounds"));
}

TEST_F(NavMeshAgentTest, ANewTargetOnTheSamePolygonAdjustsThePathInsteadOfAskingAgain)
{
    NavMeshTileWriter tile = CorridorTile();
    LoadScene({ &tile });
    NavMeshAgent& agent = NewAgent(Vector3f(0.5f, 0, 0.5f));
    // 9.3 and the later 9.7 lie in the same cell, from 9 to 10, and so on one polygon; 5.5 lies on
    // another.
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.3f, 0, 0.5f)));
    // While the path is pending the stored destination answers.
    EXPECT_TRUE(agent.IsPathPending());
    EXPECT_NEAR(9.3f, agent.GetDestination().x, 1e-4f);
    // Two frames are enough for the request to be answered, after which GetDestination reads from
    // the corridor and no longer from the stored point.
    Step(2);
    ASSERT_FALSE(agent.IsPathPending());
    ASSERT_TRUE(agent.HasPath());
    const dtCrowdMember& member = *Crowd().GetAgent(agent.GetCrowdIndex());
    const dtPolyHandle lastPolygon = member.corridor.GetLastPoly();
    ASSERT_TRUE(agent.SetDestination(Vector3f(9.7f, 0, 0.5f)));
    Step(1);
    EXPECT_NEAR(9.7f, member.corridor.GetTarget()[0], 1e-4f);
    // The end point has moved while the last polygon is the same, which is what an adjustment
    // should leave behind.
    EXPECT_EQ(lastPolygon, member.corridor.GetLastPoly());
    EXPECT_NEAR(9.7f, agent.GetDestination().x, 1e-4f);
    // Another polygon: a new path that ends there.
    ASSERT_TRUE(agent.SetDestination(Vector3f(5.5f, 0, 0.5f)));
    Step(3);
    EXPECT_NE(lastPolygon, member.corridor.GetLastPoly());
    EXPECT_NEAR(5.5f, agent.GetDestination().x, 1e-4f);
}
