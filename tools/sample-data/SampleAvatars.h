#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// Two avatars in the first scene: "Sample Animated" (local ID 3650), a generic avatar of three
// nodes in a chain with root motion on the first, and "Sample Humanoid" (local ID 3651), whose
// human maps the fifteen required bones of a T-posed skeleton and is set up from that pose.
// With them two clips whose muscle clips are built from the runtime's records: "Sample Generic
// Motion" (3652), a generic clip moving its motion frame, and "Sample Human Swing" (3653), a
// looping human clip. Nothing in the scene uses them yet; the player loads and checks them.
void AddSampleAvatars(std::vector<TestObjectToWrite>& objects);
