#pragma once

// Operations that combine and transform human poses while clips are sampled and layers mixed:
// copies, the additive pair, weighting, mirroring and blends. All work in place and allocate
// nothing. The xforms of a pose are its root and its four goals.
#include <cstdint>
#include "Runtime/Tarvel/human/Human.h"

namespace tarvel
{
    HumanPoseMask FullHumanPoseMask();
    bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit);

    void HumanPoseClearMuscles(HumanPose& pose);
    void HumanPoseCopy(HumanPose& destination, const HumanPose& source, bool musclesOnly);
    void HumanPoseCopyMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
    int32_t HumanPoseMaskHasLegs(const HumanPoseMask& mask);
    void HumanPoseAdd(HumanPose& destination, const HumanPose& a, const HumanPose& b);
    void HumanPoseSub(HumanPose& destination, const HumanPose& a, const HumanPose& b);
    void HumanPoseWeight(HumanPose& destination, const HumanPose& source, float weight);
    void HumanPoseMirror(HumanPose& pose);
    void HumanPoseBlend(HumanPose& destination, const HumanPose* const* poses, const float* weights, uint32_t count);
    void HumanPoseBlendOverride(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);
    void HumanPoseBlendAdditive(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);

    // The xform pieces: b \ a (the difference, scales ignored), weighting and interpolation.
    xform xformPoseDifference(const xform& b, const xform& a);
    xform xformPoseWeight(const xform& a, float weight);
    xform xformPoseLerp(const xform& a, const xform& b, float weight);
}
