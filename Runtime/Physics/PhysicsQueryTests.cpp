/*
 * Checks the physics manager's rays, sweeps and overlaps on small scenes, and the IRaycast segment
 * queries when several jobs run them at once. The scenes are never stepped, so bodies stay where
 * they were put. The default floor has its top at y 0, which lets the expected distances be read
 * straight from the starting heights.
 */
#include <limits>
#include <thread>
#include "Runtime/Filters/IRaycast.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsTestSupport.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    class PhysicsQueryTest : public PhysicsTest
    {
    };

    const float kInfinity = std::numeric_limits<float>::infinity();
}

TEST_F(PhysicsQueryTest, RaycastFillsEveryHitFieldAndHonoursMasksAndDistance)
{
    BoxCollider& floor = NewFloor();
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(Ray(Vector3f(1, 5, 2), Vector3f(0, -1, 0)), kInfinity, hit, 0xffffffffu));
    EXPECT_NEAR(5.0f, hit.distance, 1e-3f);
    EXPECT_NEAR(0.0f, hit.point.y, 1e-3f);
    EXPECT_NEAR(1.0f, hit.normal.y, 1e-3f);
    EXPECT_EQ(&floor, hit.collider);
    // A box has no texture coordinates to offer, so zero is expected even for a valid hit.
    EXPECT_EQ(Vector2f(0, 0), RaycastHit::CalculateRaycastTexCoord(hit.collider, hit.barycentric, hit.point, hit.faceID, 0));
    // The floor is 5 away, so a reach of 4 must miss.
    EXPECT_FALSE(m_Manager->Raycast(Ray(Vector3f(1, 5, 2), Vector3f(0, -1, 0)), 4.0f, hit, 0xffffffffu));
    // The masks are complements around bit 0, the floor's layer: ~1u leaves it out and misses, 1u
    // holds nothing else and hits.
    EXPECT_FALSE(m_Manager->RaycastTest(Ray(Vector3f(1, 5, 2), Vector3f(0, -1, 0)), kInfinity, ~1u));
    EXPECT_TRUE(m_Manager->PhysicsRaycast(Ray(Vector3f(1, 5, 2), Vector3f(0, -1, 0)), kInfinity, 1u));
}

TEST_F(PhysicsQueryTest, TriggersAreHitOnlyWhileRaycastsHitTriggers)
{
    BoxCollider& trigger = NewFloor();
    trigger.SetIsTrigger(true);
    const Ray down(Vector3f(0, 5, 0), Vector3f(0, -1, 0));
    EXPECT_TRUE(m_Manager->RaycastTest(down, kInfinity, 0xffffffffu));
    m_Manager->SetRaycastsHitTriggers(false);
    // The same value is set again after the setting has changed, and only then is the ray cast.
    // The test therefore says nothing about a trigger that is left alone after the change.
    trigger.SetIsTrigger(true);
    EXPECT_FALSE(m_Manager->RaycastTest(down, kInfinity, 0xffffffffu));
}

TEST_F(PhysicsQueryTest, AllHitsSweepsAndOverlaps)
{
    // Two floors 3 apart, one below the other: the queries for all hits have to go on through the
    // upper one.
    NewFloor(Vector3f(0, -0.5f, 0));
    NewFloor(Vector3f(0, -3.5f, 0));
    const dynamic_array<RaycastHit>& hits = m_Manager->RaycastAll(Ray(Vector3f(0, 5, 0), Vector3f(0, -1, 0)), kInfinity, 0xffffffffu);
    EXPECT_EQ(2u, hits.size());

    RaycastHit hit;
    ASSERT_TRUE(m_Manager->CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), hit, kInfinity, 0xffffffffu));
    // The lower end of the segment starts at 5 and the radius is 0.5, so the capsule's underside
    // has 4.5 to go.
    EXPECT_NEAR(4.5f, hit.distance, 0.05f);
    EXPECT_EQ(Vector2f(0, 0), hit.barycentric);
    EXPECT_EQ(2u, m_Manager->CapsuleCastAll(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), kInfinity,
        0xffffffffu).size());

    // The sphere's lowest point is 0.2 - 0.5 = -0.3, inside the floor; from a height of 2 it is
    // 1.5, well clear.
    EXPECT_TRUE(m_Manager->CheckSphere(Vector3f(0, 0.2f, 0), 0.5f, 0xffffffffu));
    EXPECT_FALSE(m_Manager->CheckSphere(Vector3f(0, 2, 0), 0.5f, 0xffffffffu));
    EXPECT_TRUE(m_Manager->CheckCapsule(Vector3f(0, 0.2f, 0), Vector3f(0, 1, 0), 0.3f, 0xffffffffu));
    // One, not two: the sphere does not reach down to the second floor.
    EXPECT_EQ(1u, m_Manager->OverlapSphere(Vector3f(0, 0.2f, 0), 0.5f, 0xffffffffu).size());
}

TEST_F(PhysicsQueryTest, OverlapSphereLeavesOutShapesWhoseBoundsOnlyTouch)
{
    Kesto::GameObject& go = NewObject("Ball", Vector3f(0, 0, 0), "SphereCollider");
    Get<SphereCollider>(go).SetRadius(1.0f);
    // Inside the ball's bounding box, outside the ball.
    EXPECT_EQ(0u, m_Manager->OverlapSphere(Vector3f(0.95f, 0.95f, 0.95f), 0.1f, 0xffffffffu).size());
    // Shows that the ball can be found at all, so that the zero above is not just the answer of an
    // empty scene.
    EXPECT_EQ(1u, m_Manager->OverlapSphere(Vector3f(0.5f, 0, 0), 0.1f, 0xffffffffu).size());
}

namespace
{
    // The input and output of one job. The segments are shared and only read; each job has its own
    // hits, so no two jobs write to the same array.
    struct IntersectJob
    {
        const dynamic_array<IRaycast::Segment>* segments;
        dynamic_array<IRaycast::SegmentHit> hits{ kMemPhysics };
        size_t count = 0;
    };

    int RunIntersect(void* data)
    {
        IntersectJob& job = *static_cast<IntersectJob*>(data);
        // Room for one hit per segment. The array keeps this size, so only its first count entries
        // hold results.
        job.hits.resize_uninitialized(job.segments->size());
        job.count = GetRaycastInterface()->Intersect(*job.segments, job.hits, 0xffffffffu, false);
        return 0;
    }
}

TEST_F(PhysicsQueryTest, SegmentQueriesFromWorkersHitOnlySolidColliders)
{
    BoxCollider& floor = NewFloor();
    BoxCollider& trigger = NewFloor(Vector3f(20, -0.5f, 0), Vector3f(2, 1, 2));
    trigger.SetIsTrigger(true);
    // The box's centre is at 0.5 and its top at 1, where segment 102 is expected to enter it.
    Rigidbody& body = NewFallingBox(Vector3f(-20, 0.5f, 0));
    dynamic_array<IRaycast::Segment> segments(kMemTempAlloc);
    for (int i = 0; i < 40; ++i)
        segments.push_back({ i, Vector3f(float(i % 5) - 2.0f, 2, 0), Vector3f(float(i % 5) - 2.0f, -2, 0) });
    segments.push_back({ 100, Vector3f(1, 1, 1), Vector3f(1, 1, 1) });       // zero length
    segments.push_back({ 101, Vector3f(20, 2, 0), Vector3f(20, -2, 0) });    // the trigger only
    segments.push_back({ 102, Vector3f(-20, 3, 0), Vector3f(-20, -3, 0) });  // the body's box
    segments.push_back({ 103, Vector3f(500, 2, 0), Vector3f(500, -2, 0) });  // nothing near
    ASSERT_NE(nullptr, GetRaycastInterface());
    // The same answers are expected whatever the number of workers, none included.
    for (int workers : { 0, 1, 3 })
    {
        SCOPED_TRACE(workers);
        JobScheduler scheduler(workers, 2);
        // Sized once, up front: the scheduler is given pointers to the elements, so the vector
        // must not grow until the group is done.
        std::vector<IntersectJob> jobs(8);
        const JobScheduler::JobGroupID group = scheduler.BeginGroup(int(jobs.size()));
        for (IntersectJob& job : jobs)
        {
            job.segments = &segments;
            scheduler.SubmitJob(group, &RunIntersect, &job, nullptr);
        }
        scheduler.WaitForGroup(group);
        for (const IntersectJob& job : jobs)
        {
            // 40 floor hits and the one on the body. The segment of zero length, the one through
            // the trigger and the one far away add nothing.
            ASSERT_EQ(41u, job.count);
            EXPECT_EQ(floor.GetInstanceID(), job.hits[0].colliderInstanceID);
            EXPECT_NEAR(0.0f, job.hits[0].point.y, 1e-3f);
            EXPECT_NEAR(1.0f, job.hits[0].normal.y, 1e-3f);
            EXPECT_EQ(floor.GetInstanceID(), job.hits[0].rigidbodyOrColliderInstanceID);
            const IRaycast::SegmentHit& last = job.hits[40];
            // The position in the segment array, not the 102 the segment was made with: 40 floor
            // segments, then 100 and 101, put it at index 42.
            EXPECT_EQ(42, last.segmentIndex);
            EXPECT_EQ(body.GetInstanceID(), last.rigidbodyOrColliderInstanceID);
            EXPECT_NEAR(1.0f, last.point.y, 0.05f);
        }
    }
}
