#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// Two avatars in the first scene: "Sample Animated" (local ID 3650), a generic avatar of three
// nodes in a chain with root motion on the first, and "Sample Humanoid" (local ID 3651), whose
// human maps the fifteen required bones of a T-posed skeleton and is set up from that pose.
// With them two clips whose muscle clips are built from the runtime's records: "Sample Generic
// Motion" (3652), a generic clip moving its motion frame, and "Sample Human Swing" (3653), a
// looping human clip; the player loads and checks them. The sample animators play two more:
// "Sample Generic Bend" (3654), turning the generic avatar's "Body" about z to 60 degrees and
// back over a loop of one second, and "Sample Human Walk" (3655), a looping human clip moving
// the body forward one unit a second and swinging the left arm (muscle 36).
void AddSampleAvatars(std::vector<ObjectToWrite>& objects);
