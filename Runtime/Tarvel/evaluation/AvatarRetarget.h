#pragma once

// The write-pass steps of a humanoid animator: the blended human pose onto the human skeleton
// with the feet held, the look-at and goal IK, and the human skeleton written into the avatar's
// skeleton pose. Every step does nothing for a generic avatar; nothing is allocated.
#include "Runtime/Tarvel/avatar/AvatarMemory.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/controller/ControllerConstant.h"

namespace tarvel
{
    // The feet of EvaluateFootIK.
    enum { kFootIKRight = 0, kFootIKLeft = 1 };

    void EvaluateAvatarIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                          AvatarWorkspace& workspace, const ControllerConstant* controller);
    void EvaluateAvatarRetarget(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                                AvatarWorkspace& workspace, const ControllerConstant* controller);
    void EvaluateAvatarEnd(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                           AvatarWorkspace& workspace, const ControllerConstant* controller);
    // foot: kFootIKLeft or kFootIKRight.
    void EvaluateFootIK(int foot, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                        AvatarWorkspace& workspace, AvatarOutput& output);
}
