#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// "Sample Animator Controller" (local ID 3600) in the first scene: one layer "Base" whose state
// machine has the states "Idle" (the looping clip "Sample Generic Bend" alone) and "Move" (a 1D
// tree on the float parameter "Speed" over that clip at thresholds 0 and 1), with Idle -> Move
// when Speed is above 0.5; the "Sample Animated" animator plays it. And "Sample Humanoid
// Controller" (3601): one layer "Base" with its IK pass, whose one state "Walk" plays "Sample
// Human Walk", for the "Sample Humanoid" animator. Call after AddSampleAvatars (the clips).
void AddSampleAnimatorController(std::vector<ObjectToWrite>& objects);
