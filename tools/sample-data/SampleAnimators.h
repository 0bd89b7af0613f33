#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// Four animated objects in the first scene (local IDs from 3800); each animator always animates
// (culling mode 0).
// - "Sample Animated" at (-0.339, -2.026, 0): the hierarchy of the avatar "Sample Animated"
//   ("Body", then "Tip", which carries a small cube in the frame), an Animator playing "Sample
//   Animator Controller" (the looping "Sample Generic Bend") and the SampleAnimated script, which
//   logs the time and Body's local rotation every frame.
// - "Sample Humanoid" at (0.074, -3.915, 0): the sixteen-node hierarchy of the avatar "Sample
//   Humanoid" in its reference pose (a small cube below LeftHand), an Animator playing "Sample
//   Humanoid Controller" with root motion, and the SampleHumanoid script, which logs the time,
//   LeftUpperArm's local rotation and the object's position every frame, and each OnAnimatorIK.
// - Out of the frame and without renderers, two more over the same avatars and controllers,
//   driven through the Animator's script calls so that the two above play undisturbed:
//   "Sample Animator Bindings" at (10, 0, 12) with SampleAnimatorBindings (sets Speed, logs the
//   state each frame, records frames 2 to 5 and plays frame 3 back), and "Sample Humanoid
//   Bindings" at (-10, 0, 12) with SampleHumanoidBindings (matches its left foot to a point once).
// Call after AddSampleAvatars and AddSampleAnimatorController.
void AddSampleAnimators(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
