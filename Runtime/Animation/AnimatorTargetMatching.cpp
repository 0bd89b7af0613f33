/*
 * Holds the Animator's side of target matching: requests are stored as a time window and a goal,
 * and TargetMatch later applies them to the evaluated motion. m_MatchStartTime is the shared
 * switch: a value from zero up means a match is running, a negative one means none. MatchTarget
 * sets it, while a finished step or an interrupt without completion clears it. The target index
 * and end time live in m_AvatarInput, which SetTarget also writes, so it is refused while a match
 * runs.
 */
#include "Runtime/Animation/AnimatorTargetMatching.h"

#include <cmath>
#include "Runtime/Animation/Animator.h"
#include "Runtime/Tarvel/avatar/AvatarConstant.h"
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/human/Human.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace tarvel;

namespace
{
    float4 ToFloat4(const Vector3f& v) { return F4(v.x, v.y, v.z, 0.0f); }
    float4 ToFloat4(const Quaternionf& q) { return F4(q.x, q.y, q.z, q.w); }

    bool ValidateTargetIndex(int target)
    {
        if (target >= 0 && target <= 5)
            return true;
        ErrorString("Invalid Target Index");
        return false;
    }

    // The current state of layer 0: normalized time and duration (0 and 1 when there is none).
    void LayerZeroStateTime(const ControllerConstant* constant, const ControllerMemory& memory, float& time, float& duration)
    {
        // The defaults are set first so that the early returns leave usable values; a duration of
        // 1 also keeps the step's division by the duration defined.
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

// Has to run once the evaluation has filled m_AvatarOutput and before its motion is added to
// m_AvatarX, because the step takes m_AvatarX as the root before the motion.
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
    // With the start time negative again, IsMatchingTarget turns false and MatchTarget accepts a
    // new request.
    if (result == kTargetMatchOver)
        m_MatchStartTime = -1.0f;
}

void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const MatchTargetWeightMask& mask,
                           float startNormalizedTime, float targetNormalizedTime)
{
    if (!ValidateTargetIndex(target))
        return;
    // A running match is not replaced: the new request is dropped without a message until the
    // current one is over or interrupted.
    if (m_MatchStartTime >= 0)
        return;
    ControllerMemory* controllerMemory =
        m_AvatarMemory != nullptr && m_ControllerMemory != nullptr && m_AvatarInput != nullptr ? GetBoundControllerMemory() : nullptr;
    if (controllerMemory == nullptr || m_ControllerConstant == nullptr || m_ControllerConstant->m_LayerCount == 0)
        return;

    float stateTime = 0, duration = 1;
    LayerZeroStateTime(m_ControllerConstant, *controllerMemory, stateTime, duration);
    // State time counts loops in its whole part, while the caller's window is given within one
    // loop. At 2.75, loops is 2 and fraction is 0.75.
    float loops = 0;
    float fraction = std::modf(stateTime, &loops);

    AnimatorStateInfo info = {};
    GetAnimatorStateInfo(0, true, info);

    // The later of now and the requested start wins, so a window that is already open starts at
    // the current time. For state times from zero up this also keeps start from being negative,
    // which would read as no match.
    float start = loops + (fraction > startNormalizedTime ? fraction : startNormalizedTime);
    // The window has passed in this non-looping state.
    if (info.loop == 0 && start > targetNormalizedTime)
        return;

    m_MatchPositionWeight = mask.positionXYZWeight;
    m_MatchRotationWeight = mask.rotationWeight;
    m_MatchStartTime = start;
    m_MatchPosition = position;
    // A quaternion of zero length is no rotation, so the identity takes its place.
    float lengthSquared = rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    m_MatchRotation = lengthSquared > 0 ? rotation : Quaternionf::identity();

    m_AvatarInput->m_TargetIndex = target;
    // At state time 2.75 with a window from 0.2 to 0.5, start is 2.75 and end is first 2.5; the
    // extra loop makes it 3.5.
    float end = loops + targetNormalizedTime;
    // The end lies in the next loop.
    if (end < start)
        end += 1.0f;
    m_AvatarInput->m_TargetNormalizedTime = end;
}

// With completeMatch the start time stays, so IsMatchingTarget remains true after the call.
// Without it the match ends at once, and the target stays wherever the corrections so far have
// brought it.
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
    // Going on would overwrite the index and end time that the running match reads from
    // m_AvatarInput.
    if (m_MatchStartTime >= 0)
    {
        ErrorString("Calling Animator::SetTarget while already Matching Target does not have any effect");
        return;
    }
    m_AvatarInput->m_TargetIndex = target;
    m_AvatarInput->m_TargetNormalizedTime = targetNormalizedTime;
}
