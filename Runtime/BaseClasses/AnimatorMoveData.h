#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The animator's root motion of one evaluation, sent with "OnAnimatorMoveBuiltin"; a receiver
// that moves its body or controller with it sets handled, so the animator leaves the transform.
struct AnimatorMoveData
{
    Vector3f deltaPosition = Vector3f::zero;
    Quaternionf rotation = Quaternionf::identity();
    float gravityWeight = 0;
    bool handled = false;
};
