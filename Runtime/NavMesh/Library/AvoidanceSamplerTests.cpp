/*
 * Checks the sampler through its public methods: the early exits, the number of scored candidates,
 * evasion of a head-on neighbour and blocking by a touched wall. The expected values follow from
 * the default parameters, so changing those defaults can break these tests.
 */
#include <gtest/gtest.h>
#include "Runtime/NavMesh/Library/AvoidanceSampler.h"

namespace
{
const float kOrigin[3] = { 0, 0, 0 };
const float kZero[3] = { 0, 0, 0 };
}

TEST(AvoidanceSampler, WithoutObstaclesTheDesiredVelocityStands)
{
    dtAvoidanceSampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    const dtAvoidanceParams params;
    const float desired[3] = { 1.25f, 0, -0.5f };
    float chosen[3];
    EXPECT_EQ(0, sampler.SamplePatternVelocities(kOrigin, 0.5f, 2.0f, kZero, desired, desired, params, chosen, nullptr));
    // Exact comparison works because the early exit copies the vector instead of computing it.
    EXPECT_EQ(desired[0], chosen[0]);
    EXPECT_EQ(desired[2], chosen[2]);
}

TEST(AvoidanceSampler, SampleCountsAndTinySpeeds)
{
    dtAvoidanceSampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    const float other[3] = { 3, 0, 0 }, desired[3] = { 1, 0, 0 };
    sampler.AddCircleObstacle(other, 0.5f, 0.5f, kZero, kZero);
    dtAvoidanceParams params;
    float chosen[3];
    const int samples = sampler.SamplePatternVelocities(kOrigin, 0.5f, 1.0f, kZero, desired, other, params, chosen, nullptr);
    EXPECT_GT(samples, 0);
    // Three passes of at most 22 points each, the centre plus three rings of seven, make 66;
    // points above the speed limit are not counted.
    EXPECT_LE(samples, 3 * (1 + 3 * 7));
    // The obstacle is still registered, so this reaches the minimum speed check, which zeroes the
    // result.
    EXPECT_EQ(0, sampler.SamplePatternVelocities(kOrigin, 0.5f, 0.000005f, kZero, desired, other, params, chosen, nullptr));
    EXPECT_EQ(0.0f, chosen[0]);

    // A one-sample grid scores its centre.
    params.gridSamples = 1;
    EXPECT_EQ(1, sampler.SampleGridVelocities(kOrigin, 0.5f, 1.0f, kZero, desired, other, params, chosen, nullptr));
    // The centre is the desired speed 1 times the default bias 0.7.
    EXPECT_FLOAT_EQ(0.7f, chosen[0]);
    params.gridSamples = 5;
    EXPECT_GT(sampler.SampleGridVelocities(kOrigin, 0.5f, 1.0f, kZero, desired, other, params, chosen, nullptr), 1);
}

TEST(AvoidanceSampler, HeadOnNeighbourIsSteeredAround)
{
    dtAvoidanceSampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    // A mirror-symmetric setup: without the side penalty, left and right would cost the same.
    const float other[3] = { 2, 0, 0 }, towards[3] = { -1, 0, 0 }, desired[3] = { 1, 0, 0 };
    for (float weight : { 0.5f, 1.0f })
    {
        sampler.Reset();
        sampler.AddCircleObstacle(other, 0.5f, weight, towards, towards);
        float chosen[3];
        dtAvoidanceParams params;
        sampler.SamplePatternVelocities(kOrigin, 0.5f, 1.0f, desired, desired, other, params, chosen, nullptr);
        // A sideways part is required, but either side passes.
        EXPECT_NE(0.0f, chosen[2]) << weight;
    }
}

TEST(AvoidanceSampler, TouchingWallBlocksCandidatesMovingIntoIt)
{
    dtAvoidanceSampler sampler;
    ASSERT_TRUE(sampler.Init(8, 8));
    // A wall along x through the agent's position, the walkable side at z < 0.
    const float p[3] = { -5, 0, 0 }, q[3] = { 5, 0, 0 };
    sampler.AddSegmentObstacle(p, q);
    dtAvoidanceParams params;
    params.gridSamples = 3;
    // Along the wall: the candidates spread to both sides of it.
    const float desired[3] = { 1, 0, 0 };
    // 64 entries hold the nine candidates of the 3 x 3 grid, so none is dropped and the count
    // check below is meaningful.
    dtAvoidanceSampleLog log(64);
    float chosen[3];
    const int samples = sampler.SampleGridVelocities(kOrigin, 0.5f, 1.0f, kZero, desired, desired, params, chosen, &log);
    ASSERT_EQ(samples, log.GetCount());
    bool sawBlocked = false, sawFree = false;
    for (int i = 0; i < log.GetCount(); ++i)
    {
        const dtAvoidanceSampleLog::Sample& s = log.GetSample(i);
        if (s.velocity[2] > 0.0f)
        {
            // Impact time 0 gives 1 / 0.1. On the open side nothing is hit within the horizon,
            // which gives 1 / (0.1 + 1). Candidates with z = 0 are left unchecked.
            EXPECT_FLOAT_EQ(params.impactTimeWeight * 10.0f, s.impactPenalty);
            sawBlocked = true;
        }
        else if (s.velocity[2] < 0.0f)
        {
            EXPECT_FLOAT_EQ(params.impactTimeWeight / 1.1f, s.impactPenalty);
            sawFree = true;
        }
    }
    EXPECT_TRUE(sawBlocked);
    EXPECT_TRUE(sawFree);
}
