#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// Two animated objects in the first scene (local IDs from 3800), without renderers, so nothing
// shows in the frame; each animator always animates (culling mode 0).
// - "Sample Animated" at (6, 0, 12): the hierarchy of the avatar "Sample Animated" ("Body", then
//   "Tip"), an Animator playing "Sample Animator Controller" (the looping "Sample Generic Bend")
//   and the SampleAnimated script, which logs the time and Body's local rotation every frame.
// - "Sample Humanoid" at (-6, 0, 12): the sixteen-node hierarchy of the avatar "Sample Humanoid"
//   in its reference pose, an Animator playing "Sample Humanoid Controller" with root motion, and
//   the SampleHumanoid script, which logs the time, LeftUpperArm's local rotation and the
//   object's position every frame, and each OnAnimatorIK.
// Call after AddSampleAvatars and AddSampleAnimatorController.
void AddSampleAnimators(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
