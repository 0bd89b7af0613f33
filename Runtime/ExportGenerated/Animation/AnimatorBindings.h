#pragma once

#include <cstdint>
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed Animator. Added to the start-up's registrations once.
void AddAnimatorBindingsRegistration();

// The parameter id of a managed name: the CRC-32 of its UTF-8 bytes, 0 for null and "". A name
// of ASCII characters only is hashed from its characters; any other one from its UTF-8 form, up
// to its first zero byte.
int32_t ScriptingStringToHash(MonoString* name);
