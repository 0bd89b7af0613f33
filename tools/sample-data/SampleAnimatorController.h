#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// "Sample Animator Controller" (local ID 3600) in the first scene: one layer "Base" whose state
// machine has the states "Idle" (the clip "Animated Cube Spin" alone) and "Move" (a 1D tree on
// the float parameter "Speed" over that clip at thresholds 0 and 1), with Idle -> Move when
// Speed is above 0.5. Nothing in the scene uses it yet; the player loads and checks it.
void AddSampleAnimatorController(std::vector<TestObjectToWrite>& objects);
