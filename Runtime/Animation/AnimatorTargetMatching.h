#pragma once

// Target matching: one step bends a human animator's motion delta of the frame so that a body
// part (the target) reaches the match position and rotation at the match's end time.
#include <cstdint>
#include "Runtime/Tarvel/math/xform.h"

namespace tarvel
{
    struct AvatarOutput;
}

struct TargetMatchGoal
{
    tarvel::float4 position;
    tarvel::float4 rotation;
    tarvel::float4 positionWeight;
    float rotationWeight = 0;
    // Normalized time of the current state at which the correction starts.
    float startTime = 0;
};

struct TargetMatchTiming
{
    // The evaluation's delta time.
    float deltaTime = 0;
    // AvatarTarget: 0 root, 1 body, 2 to 5 the IK goals, other the output's target.
    int32_t targetIndex = -1;
    // Normalized time at which the target is reached.
    float endTime = 1;
    // The current state of layer 0: normalized time and duration.
    float stateTime = 0;
    float stateDuration = 1;
};

enum TargetMatchResult
{
    kTargetMatchWaiting,
    kTargetMatchCorrected,
    kTargetMatchOver,
};

// The step over the output's motion delta; avatarX is the animator's root before the frame's
// motion and humanScale the human's scale.
TargetMatchResult EvaluateTargetMatch(const TargetMatchGoal& goal, const TargetMatchTiming& timing, const tarvel::xform& avatarX,
                                      float humanScale, bool completeMatch, tarvel::AvatarOutput& output);
