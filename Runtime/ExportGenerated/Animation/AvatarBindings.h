#pragma once

#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Mono/MonoIncludes.h"

// The internal calls of the managed AvatarBuilder and Avatar. Added to the start-up's
// registrations once.
void AddAvatarBindingsRegistration();

// The native form of a managed HumanDescription, converted field by field. The managed records
// hold references: each is copied into its filed record (HumanDescriptionRecords.h) by the
// runtime's value size once the runtime's layout, the reference fields found by name, is seen
// to be the record's. Null arrays give empty lists; false when the layouts differ.
bool HumanDescriptionFromScripting(const void* managed, HumanDescription& out);
