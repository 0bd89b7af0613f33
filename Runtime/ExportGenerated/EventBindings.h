#pragma once

// The internal calls of KestoEngine.Event. A managed event keeps the address of its native
// InputEvent in its first field (m_Ptr); the field's offset is taken from the class at run time.
#include "Runtime/Mono/MonoIncludes.h"

class InputEvent;

// The record behind a managed event; null for null or an event without a record.
InputEvent* GetEventRecord(MonoObject* managed);

// Makes the managed master event current and copies the input into its record, as the GUI does
// before each input event reaches scripts. False when the managed side is missing or failed.
bool MakeMasterEventCurrent(const InputEvent& input);

bool RegisterEventBindings();
