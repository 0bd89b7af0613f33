#pragma once

#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed AvatarBuilder and Avatar. Added to the start-up's
// registrations once.
void AddAvatarBindingsRegistration();

// The native form of a managed HumanDescription (read in place, field by field: the records
// hold references, so their fields are found by name in the runtime's layout). Null arrays
// give empty lists; false when the managed layout lacks a field the builder reads.
bool HumanDescriptionFromScripting(const void* managed, HumanDescription& out);
