#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// "Sample Avatar Builder" (local IDs from 3780): a game object without a renderer whose
// SampleAvatarBuilder script builds avatars with AvatarBuilder on rigs it makes (generic, human,
// and a generic one that stays invalid) and poses a third object once with
// GameObject.SampleAnimation, logging "avatarbuilder" lines.
void AddSampleAvatarBuilder(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
