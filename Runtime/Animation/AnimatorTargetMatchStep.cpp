/*
 * Computes one frame's correction to output.m_MotionX so that the chosen target moves towards the
 * match position and rotation. The step predicts the world root from avatarX and the delta, turns
 * the timing into a weight from 0 to 1, looks up the target's offset from the root, and writes the
 * weighted errors back into the delta. It keeps no state of its own, so a call works from the
 * error that is left.
 */
#include "Runtime/Animation/AnimatorTargetMatching.h"

#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/HumanIK.h"

using namespace tarvel;

namespace
{
    float4 GoalAxis(int goal)
    {
        float4 axis;
        HumanGoalRotationOffset(axis, goal);
        return axis;
    }

    // The target's transform in the avatar's space for this step.
    void TargetTransform(const AvatarOutput& output, int32_t target, bool complete, float4& translation, float4& rotation)
    {
        bool goal = target >= 2 && target <= 5;
        if (complete && target == 0)
        {
            translation = F4(0.0f);
            rotation = QuatIdentity();
            return;
        }
        if (complete && target == 1)
        {
            translation = output.m_Pose.m_RootX.t;
            rotation = output.m_Pose.m_RootX.q;
            return;
        }
        if (complete && goal)
        {
            translation = output.m_Pose.m_GoalArray[target - 2].m_X.t;
            rotation = output.m_Pose.m_GoalArray[target - 2].m_X.q;
        }
        else
        {
            translation = output.m_TargetX.t;
            rotation = output.m_TargetX.q;
        }
        // Goals carry this extra axis offset whether the rotation came from the pose or from
        // m_TargetX.
        if (goal)
            rotation = QuatMul(rotation, GoalAxis(target - 2));
    }
}

TargetMatchResult EvaluateTargetMatch(const TargetMatchGoal& goal, const TargetMatchTiming& timing, const xform& avatarX, float humanScale,
                                      bool completeMatch, AvatarOutput& output)
{
    // The root after this frame's motion.
    const float4 deltaT = output.m_MotionX.t;
    const float4 deltaQ = Normalize4(output.m_MotionX.q);
    const float4 deltaS = output.m_MotionX.s;
    float4 scaledDelta = avatarX.s * deltaT * humanScale;
    scaledDelta.w = 0;
    const float4 predictedT = avatarX.t + QuatMulVec(avatarX.q, scaledDelta);
    const float4 predictedQ = QuatMul(avatarX.q, deltaQ);

    // Nothing has been written to output yet, so a waiting match leaves the motion delta as it
    // was.
    if (timing.stateTime < goal.startTime)
        return kTargetMatchWaiting;
    float remaining = timing.endTime - timing.stateTime;
    if (!(remaining > 0))
        remaining = 0;
    // The frame takes its share of the time left: at 0.6 with the end at 0.8, an advance of 0.1
    // gives 0.5, and the next such frame gives 1.
    float progress = remaining == 0 ? 1.0f : (timing.deltaTime / timing.stateDuration) / remaining;
    // NaN (a state without duration that does not advance) makes no progress.
    float weight = completeMatch ? 1.0f : (progress > 0 ? (progress < 1 ? progress : 1.0f) : 0.0f);

    float4 targetT, targetQ;
    TargetTransform(output, timing.targetIndex, completeMatch, targetT, targetQ);

    // Position: the error seen from the predicted root, in the avatar's unscaled units.
    float4 error = QuatMulVecInv(predictedQ, goal.position - predictedT) - targetT;
    float4 correction = error * (1.0f / humanScale) * (goal.positionWeight * weight) * deltaS;
    correction.w = 0;
    // The correction is in the predicted root's frame; deltaQ turns it back into the frame of
    // deltaT.
    output.m_MotionX.t = deltaT + QuatMulVec(deltaQ, correction);

    // Rotation: a normalised blend from the identity towards the missing world rotation.
    float4 missing = QuatMul(goal.rotation, QuatConj(QuatMul(predictedQ, targetQ)));
    // q and -q are the same rotation; a non-negative w makes the blend take the shorter way.
    if (missing.w < 0)
        missing = -missing;
    float4 blended = Normalize4(QuatIdentity() + (missing - QuatIdentity()) * (weight * goal.rotationWeight));
    // Removes the avatar's rotation again to leave a delta; an identity blend gives deltaQ back.
    output.m_MotionX.q = QuatMul(QuatMul(QuatConj(avatarX.q), blended), predictedQ);

    return weight >= 1.0f ? kTargetMatchOver : kTargetMatchCorrected;
}

