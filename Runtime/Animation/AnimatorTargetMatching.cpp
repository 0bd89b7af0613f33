#include "Runtime/Animation/AnimatorTargetMatching.h"

#include <cmath>
#include "Runtime/Animation/Animator.h"
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Tarvel/human/HumanIK.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    float4 ToFloat4(const Vector3f& v) { return F4(v.x, v.y, v.z, 0.0f); }
    float4 ToFloat4(const Quaternionf& q) { return F4(q.x, q.y, q.z, q.w); }

    float4 GoalAxis(int goal)
    {
        float4 axis;
        HumanGoalRotationOffset(axis, goal);
        return axis;
    }

    bool ValidateTargetIndex(int target)
    {
        if (target >= 0 && target <= 5)
            return true;
        ErrorString("Invalid Target Index");
        return false;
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
        if (goal)
            rotation = QuatMul(rotation, GoalAxis(target - 2));
    }

    // The current state of layer 0: normalized time and duration (0 and 1 when there is none).
    void LayerZeroStateTime(const ControllerConstant* constant, const ControllerMemory& memory, float& time, float& duration)
    {
        time = 0;
        duration = 1;
        if (constant == nullptr || constant->m_LayerCount == 0)
            return;
        uint32_t stateMachine = constant->GetLayer(0).m_StateMachineIndex;
        if (stateMachine >= memory.m_StateMachineCount)
            return;
        const StateMachineMemory& machine = *memory.m_StateMachineMemory[stateMachine];
        if (machine.m_StateMemoryCount == 0 || machine.m_CurrentStateIndex >= machine.m_StateMemoryCount)
            return;
        const StateMemory& state = machine.GetStateMemory(machine.m_CurrentStateIndex);
        time = state.m_PreviousTime;
        duration = state.m_Duration;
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

    if (timing.stateTime < goal.startTime)
        return kTargetMatchWaiting;
    float remaining = timing.endTime - timing.stateTime;
    if (!(remaining > 0))
        remaining = 0;
    float progress = remaining == 0 ? 1.0f : (timing.deltaTime / timing.stateDuration) / remaining;
    // NaN (a state without duration that does not advance) makes no progress.
    float weight = completeMatch ? 1.0f : (progress > 0 ? (progress < 1 ? progress : 1.0f) : 0.0f);

    float4 targetT, targetQ;
    TargetTransform(output, timing.targetIndex, completeMatch, targetT, targetQ);

    // Position: the error seen from the predicted root, in the avatar's unscaled units.
    float4 error = QuatMulVecInv(predictedQ, goal.position - predictedT) - targetT;
    float4 correction = error * (1.0f / humanScale) * (goal.positionWeight * weight) * deltaS;
    correction.w = 0;
    output.m_MotionX.t = deltaT + QuatMulVec(deltaQ, correction);

    // Rotation: a normalised blend from the identity towards the missing world rotation.
    float4 missing = QuatMul(goal.rotation, QuatConj(QuatMul(predictedQ, targetQ)));
    if (missing.w < 0)
        missing = -missing;
    float4 blended = Normalize4(QuatIdentity() + (missing - QuatIdentity()) * (weight * goal.rotationWeight));
    output.m_MotionX.q = QuatMul(QuatMul(QuatConj(avatarX.q), blended), predictedQ);

    return weight >= 1.0f ? kTargetMatchOver : kTargetMatchCorrected;
}

void Animator::TargetMatch(bool completeMatch)
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_MatchStartTime < 0)
        return;
    if (m_AvatarInput == nullptr || m_AvatarOutput == nullptr || m_AvatarConstant == nullptr || !m_AvatarConstant->IsHuman())
        return;
    ControllerMemory* controllerMemory = GetBoundControllerMemory();
    if (controllerMemory == nullptr)
        return;

    TargetMatchGoal goal;
    goal.position = ToFloat4(m_MatchPosition);
    goal.rotation = ToFloat4(m_MatchRotation);
    goal.positionWeight = ToFloat4(m_MatchPositionWeight);
    goal.rotationWeight = m_MatchRotationWeight;
    goal.startTime = m_MatchStartTime;
    TargetMatchTiming timing;
    timing.deltaTime = m_AvatarInput->m_DeltaTime;
    timing.targetIndex = m_AvatarInput->m_TargetIndex;
    timing.endTime = m_AvatarInput->m_TargetNormalizedTime;
    LayerZeroStateTime(m_ControllerConstant, *controllerMemory, timing.stateTime, timing.stateDuration);

    TargetMatchResult result =
        EvaluateTargetMatch(goal, timing, m_AvatarMemory->m_AvatarX, m_AvatarConstant->m_Human->m_Scale, completeMatch, *m_AvatarOutput);
    if (result == kTargetMatchOver)
        m_MatchStartTime = -1.0f;
}

void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const MatchTargetWeightMask& mask,
                           float startNormalizedTime, float targetNormalizedTime)
{
    if (!ValidateTargetIndex(target))
        return;
    if (m_MatchStartTime >= 0)
        return;
    ControllerMemory* controllerMemory =
        m_AvatarMemory != nullptr && m_ControllerMemory != nullptr && m_AvatarInput != nullptr ? GetBoundControllerMemory() : nullptr;
    if (controllerMemory == nullptr || m_ControllerConstant == nullptr || m_ControllerConstant->m_LayerCount == 0)
        return;

    float stateTime = 0, duration = 1;
    LayerZeroStateTime(m_ControllerConstant, *controllerMemory, stateTime, duration);
    float loops = 0;
    float fraction = std::modf(stateTime, &loops);

    AnimatorStateInfo info = {};
    GetAnimatorStateInfo(0, true, info);

    float start = loops + (fraction > startNormalizedTime ? fraction : startNormalizedTime);
    // The window has passed in this non-looping state.
    if (info.loop == 0 && start > targetNormalizedTime)
        return;

    m_MatchPositionWeight = mask.positionXYZWeight;
    m_MatchRotationWeight = mask.rotationWeight;
    m_MatchStartTime = start;
    m_MatchPosition = position;
    float lengthSquared = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    m_MatchRotation = lengthSquared > 0 ? rotation : Quaternionf::identity();

    m_AvatarInput->m_TargetIndex = target;
    float end = loops + targetNormalizedTime;
    // The end lies in the next loop.
    if (end < start)
        end += 1.0f;
    m_AvatarInput->m_TargetNormalizedTime = end;
}

void Animator::InterruptMatchTarget(bool completeMatch)
{
    if (completeMatch)
        m_CompleteMatch = true;
    else
        m_MatchStartTime = -1.0f;
}

bool Animator::IsMatchingTarget() const { return m_MatchStartTime >= 0; }

void Animator::SetTarget(int target, float targetNormalizedTime)
{
    if (!ValidateTargetIndex(target))
        return;
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_AvatarInput == nullptr)
        return;
    if (m_MatchStartTime >= 0)
    {
        ErrorString("Calling Animator::SetTarget while already Matching Target does not have any effect");
        return;
    }
    m_AvatarInput->m_TargetIndex = target;
    m_AvatarInput->m_TargetNormalizedTime = targetNormalizedTime;
}
