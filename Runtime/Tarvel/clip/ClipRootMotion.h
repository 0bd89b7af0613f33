#pragma once

// Root motion of a clip: the motion frame that carries a body over the ground, the body and its
// goals relative to that frame, the loop blend of root and goals, the motion since the previous
// evaluation, the target of target matching and the mirror of these transforms. The generic
// entry, EvaluateClipMotion, is declared with the other clip entries.
#include <cstdint>
#include "Runtime/Tarvel/clip/ClipMuscle.h"

namespace tarvel
{
    // The rotation about Y whose half-angle tangent is r, with w >= 0.
    float4 QuatYFromHalfTangent(float r);
    // The rotation about Y that q holds (its twist about Y); identity when q turns the Y axis
    // straight down.
    float4 QuatYaw(const float4& q);
    // The yaw offset of every motion frame, from degrees; at most just under half a turn either
    // way, identity for NaN.
    float4 ClipOrientationOffset(float degrees);
    // inverse(frame) times x for a frame of unit scale: x's scale is kept, the rotation normalised.
    xform ClipFrameInvMul(const xform& frame, const xform& x);

    // What one evaluation works out once: the offset, the reference body, the start and stop
    // bodies with their frames, and the loop delta.
    struct ClipMotionFrames
    {
        const ClipMuscleConstant* m_Constant = nullptr;
        bool m_Human = false;
        float4 m_Offset = F4(0, 0, 0, 1);
        xform m_Reference;
        float m_ReferenceY = 0;
        float4 m_ReferenceYawInverse = F4(0, 0, 0, 1);
        // The start body S and the stop body E, with the feet of the human ones.
        xform m_Start, m_Stop;
        xform m_StartFeet[2], m_StopFeet[2];
        xform m_StartFrame, m_StopFrame;
        // The body's move, relative to its frame, that makes the stop meet the start.
        xform m_LoopDelta;
    };

    void SetupClipMotionFrames(ClipMotionFrames& frames, const ClipMuscleConstant& constant, bool human);
    // The motion frame of a body; the feet count only with height from feet on the human entry.
    xform ClipMotionFrame(const ClipMotionFrames& frames, const xform& body, const xform& leftFoot, const xform& rightFoot);
    // The body relative to its frame, unit scale.
    xform ClipBodyInFrame(const xform& frame, const xform& body);
    // The motion from the previous frame to the current one, turning about Y only.
    xform ClipMotionDelta(const ClipMotionFrames& frames, const ClipMuscleInput& input, float previousU, float currentU,
                          const xform& previousFrame, const xform& currentFrame);
    // The whole cycles of a normalized time on a looping clip (0 without loop blending).
    float ClipCycle(const ClipMuscleConstant& constant, const ClipMuscleInput& input, float normalizedTime);

    // The target body and goal of target matching, sampled where the input's target time says.
    struct ClipTargetBody
    {
        xform m_Body;
        xform m_Feet[2];
        xform m_Goal;
        int32_t m_Index = 0;
        int32_t m_GoalIndex = -1;
        float m_U = 0;
        float m_Cycle = 0;
    };

    // The steps of the human entry, in the order EvaluateClipMuscle takes them.
    void SampleClipTarget(ClipTargetBody& target, const ClipMotionFrames& frames, const ClipMuscleInput& input,
                          ClipMuscleMemory& memory, bool mirror);
    // The pose's root and goals made relative to the current frame; with loop blending the root
    // carries its share of the loop delta. body is the root the curves gave.
    void ClipPoseToMotionFrame(HumanPose& pose, const ClipMotionFrames& frames, const xform& frame, const xform& body, float u);
    void ClipPreviousFeet(ClipMuscleOutput& output, const ClipMotionFrames& frames, const xform& previousFrame,
                          const xform& previousBody, xform leftFoot, xform rightFoot, float previousU);
    xform ClipTargetX(const ClipMotionFrames& frames, const ClipTargetBody& target, const xform& currentFrame, float currentCycle);
    void MirrorClipMotion(ClipMuscleOutput& output, int32_t targetIndex);
}
