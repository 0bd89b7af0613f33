#pragma once

// The per-frame steps of one animator over its runtime records: the state machines, the layers
// with their clips and blends, and the root motion integrated into the avatar transform. They
// only read the constants and write the records they are given; nothing is allocated.
#include <cstdint>
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/clip/ClipMuscle.h"
#include "Runtime/Tarvel/human/HumanPoseOps.h"
#include "Runtime/Tarvel/controller/ControllerMemory.h"
#include "Runtime/Tarvel/controller/ControllerWorkspace.h"

namespace tarvel
{
    // The result of one layer's motions while the layers are mixed: poses, root motion delta,
    // target, previous feet and gravity weight.
    struct alignas(16) LayerOutput
    {
        HumanPose* m_Pose = nullptr;
        SkeletonPose* m_SkeletonPose = nullptr;
        xform m_DX;
        xform m_TargetX;
        xform m_PrevLeftFootX;
        xform m_PrevRightFootX;
        float m_GravityWeight = 0;
    };

    // The transform mixes of the layer blends; an override is the pose lerp (xformPoseLerp) and a
    // weight the pose weight (xformPoseWeight).
    xform xformAdditiveBlend(const xform& a, const xform& b, float weight);
    xform xformWeightedSum(const xform* xs, const float* weights, uint32_t count);

    void EvaluateStateMachines(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                               AvatarWorkspace& workspace, const ControllerConstant* controller);
    void EvaluateAvatarLayers(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                              AvatarWorkspace& workspace, const ControllerConstant* controller, const LayerMotionInfo& motionInfo,
                              const LayerClipMemory& clipMemory);
    void EvaluateRootMotion(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                            AvatarWorkspace& workspace);

    void EvaluateLayer(uint32_t layer, const AvatarConstant& avatar, const AvatarInput& input, LayerOutput& layerOutput,
                       AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant& controller,
                       const LayerMotionInfo& motionInfo, const LayerClipMemory& clipMemory);
    // One generic clip's curve values into target; curveTable holds (node, component) per curve.
    void EvaluateLayerClips(const AvatarConstant& avatar, SkeletonPose& target, SkeletonPose& workspacePose, NodeMaskWord* mask,
                            SkeletonPose& loopStartPose, SkeletonPose& loopStopPose, const SkeletonPose& defaultPose,
                            const ClipMuscleConstant& clip, const ClipMuscleOutput& clipOutput, const int32_t* curveTable);
    // Curve-driven float parameters back to their defaults.
    void ResetAdditionalValues(ValueArray& values, const ValueArrayConstant& constant, const ValueArray& defaults, const bool* isAdditional);
}
