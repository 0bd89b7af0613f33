#pragma once

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/iPhone/GameCenterCallbackQueue.h"

// The internal calls of KestoEngine.SocialPlatforms.GameCenter.GameCenterPlatform over the Game
// Center layer, and the managed calls that carry its results back to the class's static entry
// points by name, filling the records at the offsets of the managed structs.

bool RegisterGameCenterPlatformBindings();
// Adds the registration and installs the managed calls; once, before the runtime starts.
void InstallGameCenterPlatformBindings();

// The managed texture of an image: the same object for the same image while both live; null
// for none or when the engine has no texture class.
MonoObject* GameCenterImageToTexture(const GameCenterImagePtr& image);

// The calls into GameCenterPlatform; attaches a thread that is not attached for each call.
GameCenterManagedCalls& GetGameCenterScriptingCalls();
