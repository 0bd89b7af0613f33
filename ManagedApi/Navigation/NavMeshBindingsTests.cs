using System;
using KestoEngine;

namespace KestoEngineTests
{
    // An agent that is on no mesh: parameters clamp, operations log and return neutral values.
    public class NavMeshAgentBindingsTests
    {
        const string OffMesh = "\" can only be called on an active agent that has been placed on a NavMesh.";

        static NavMeshAgent NewAgent()
        {
            return new GameObject("Agent").AddComponent<NavMeshAgent>();
        }

        public static void TestParametersClampAsTheirSettersSay()
        {
            NavMeshAgent agent = NewAgent();
            Check.Same(0.5f, agent.radius, "default radius");
            Check.Equal(ObstacleAvoidanceType.HighQualityObstacleAvoidance, agent.obstacleAvoidanceType);
            Check.Equal(-1, agent.walkableMask, "all bits");
            float[,] cases = { { 0.0f, 1e-5f }, { -4.0f, 1e-5f }, { 0.75f, 0.75f } };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                agent.radius = cases[i, 0];
                Check.Same(cases[i, 1], agent.radius, "radius " + cases[i, 0]);
                agent.height = cases[i, 0];
                Check.Same(cases[i, 1], agent.height, "height " + cases[i, 0]);
            }
            agent.speed = -2;
            Check.Same(0.0f, agent.speed);
            agent.avoidancePriority = 120;
            Check.Equal(99, agent.avoidancePriority);
            agent.acceleration = -1;
            Check.Same(0.0f, agent.acceleration);
            agent.walkableMask = 5;
            Check.Equal(5, agent.walkableMask);
            agent.obstacleAvoidanceType = (ObstacleAvoidanceType)12;
            Check.Equal((ObstacleAvoidanceType)12, agent.obstacleAvoidanceType, "kept as given");
            agent.updateRotation = false;
            Check.False(agent.updateRotation);
            agent.autoRepath = false;
            Check.False(agent.autoRepath);
            agent.stoppingDistance = 1.5f;
            Check.Same(1.5f, agent.stoppingDistance);
        }

        public static void TestOperationsOffTheMeshLogAndReturnNeutralValues()
        {
            NavMeshAgent agent = NewAgent();
            LogProbe.Clear();
            Check.False(agent.SetDestination(new Vector3(1, 0, 1)));
            agent.destination = new Vector3(2, 0, 2);
            Check.Equal(2, LogProbe.Count("\"SetDestination" + OffMesh));
            Check.True(float.IsPositiveInfinity(agent.remainingDistance));
            Check.Equal(1, LogProbe.Count("\"GetRemainingDistance" + OffMesh));
            NavMeshHit hit;
            Check.False(agent.Raycast(new Vector3(1, 0, 0), out hit));
            Check.False(agent.FindClosestEdge(out hit));
            Check.False(agent.SamplePathPosition(-1, 3, out hit));
            agent.Stop(true);
            agent.Resume();
            agent.ResetPath();
            agent.Move(new Vector3(1, 0, 0));
            Check.Same(0.0f, agent.GetLayerCost(1));
            foreach (string name in new[] { "Raycast", "DistanceToEdge", "SamplePathPosition", "Stop", "Resume", "ResetPath", "Move", "GetLayerCost" })
                Check.Equal(1, LogProbe.Count("\"" + name + OffMesh), name);

            Check.False(agent.hasPath);
            Check.False(agent.pathPending);
            Check.Equal(NavMeshPathStatus.PathInvalid, agent.pathStatus);
            Check.Equal(Vector3.zero, agent.velocity);
            Check.False(agent.Warp(new Vector3(0, 0, 0)), "no mesh to warp onto");
            OffMeshLinkData current = agent.currentOffMeshLinkData;
            Check.False(current.valid);
            Check.Equal(Vector3.zero, current.endPos);
            Check.True(current.offMeshLink == null);
            Check.False(agent.nextOffMeshLinkData.valid);

            NavMeshPath path = new NavMeshPath();
            Check.False(agent.SetPath(path));
            agent.CopyPathTo(path);
            Check.Equal(NavMeshPathStatus.PathInvalid, path.status);
        }

        public static void TestANullPathRaisesBeforeTheAgentIsLookedAt()
        {
            NavMeshAgent agent = NewAgent();
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => agent.SetPath(null)).Message);
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => agent.CopyPathTo(null)).Message);
            NavMeshAgent gone = NewAgent();
            KestoEngine.Object.DestroyImmediate(gone);
            Check.Equal("(null)", Check.Throws<NullReferenceException>(() => gone.SetPath(null)).Message);
            Check.Throws<NullReferenceException>(() => { float unused = gone.speed; });
        }
    }

    // The static queries without a scene mesh, paths, layers and the obstacle.
    public class NavMeshBindingsTests
    {
        public static void TestQueriesWithoutAMeshGiveTheFailureRecords()
        {
            NavMeshHit hit;
            Check.False(NavMesh.Raycast(new Vector3(0, 0, 0), new Vector3(3, 4, 0), out hit, -1));
            Check.Equal(new Vector3(3, 4, 0), hit.position);
            Check.Same(5.0f, hit.distance);
            Check.False(hit.hit);
            Check.False(NavMesh.SamplePosition(new Vector3(1, 1, 1), out hit, 10, -1));
            Check.True(float.IsPositiveInfinity(hit.position.x) && float.IsPositiveInfinity(hit.distance));
            Check.False(NavMesh.FindClosestEdge(new Vector3(1, 1, 1), out hit, -1));
            Check.True(float.IsPositiveInfinity(hit.position.z));

            Vector3[] vertices;
            int[] indices;
            NavMesh.Triangulate(out vertices, out indices);
            Check.Equal(0, vertices.Length);
            Check.Equal(0, indices.Length);
            NavMesh.AddOffMeshLinks();
            NavMesh.RestoreNavMesh();
        }

        public static void TestPathsOwnTheirRecords()
        {
            NavMeshPath path = new NavMeshPath();
            Check.Equal(NavMeshPathStatus.PathInvalid, path.status);
            Check.Equal(0, path.corners.Length);
            Check.False(NavMesh.CalculatePath(new Vector3(0, 0, 0), new Vector3(1, 0, 0), -1, path));
            Check.Throws<NullReferenceException>(() => NavMesh.CalculatePath(new Vector3(0, 0, 0), new Vector3(1, 0, 0), -1, null));
        }

        public static void TestLayersByIndexAndName()
        {
            Check.Equal(1, NavMesh.GetNavMeshLayerFromName("Not Walkable"));
            Check.Equal(2, NavMesh.GetNavMeshLayerFromName("Jump"));
            Check.Equal(-1, NavMesh.GetNavMeshLayerFromName("Lava"));
            Check.Equal(3, NavMesh.GetNavMeshLayerFromName(null), "null looks for an empty name");
            Check.Same(2.0f, NavMesh.GetLayerCost(2));
            NavMesh.SetLayerCost(5, 4.5f);
            Check.Same(4.5f, NavMesh.GetLayerCost(5));
            LogProbe.Clear();
            Check.Same(0.0f, NavMesh.GetLayerCost(32));
            NavMesh.SetLayerCost(-1, 1);
            Check.Equal(2, LogProbe.Count("Index out of bounds"));
        }

        public static void TestObstacleParametersAndLinkLookUp()
        {
            GameObject go = new GameObject("Obstacle");
            NavMeshObstacle obstacle = go.AddComponent<NavMeshObstacle>();
            Check.Same(0.5f, obstacle.radius);
            Check.Same(2.0f, obstacle.height);
            obstacle.radius = 0;
            Check.Same(1e-5f, obstacle.radius);
            obstacle.velocity = new Vector3(1, 2, 3);
            Check.Equal(new Vector3(1, 2, 3), obstacle.velocity);

            OffMeshLink link = go.AddComponent<OffMeshLink>();
            Check.True(link.activated);
            Check.Same(-1.0f, link.costOverride);
            Check.False(link.occupied);
            link.activated = false;
            Check.False(link.activated);
            link.costOverride = 3;
            Check.Same(3.0f, link.costOverride);
        }
    }
}
