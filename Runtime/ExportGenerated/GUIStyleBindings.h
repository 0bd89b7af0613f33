#pragma once

// The internal calls of KestoEngine.GUIStyle, GUIStyleState and RectOffset. Each managed object
// keeps the address of its native record in its first field (m_Ptr); the field's offset is
// taken from the managed class at run time.
#include "Runtime/Mono/MonoIncludes.h"

class GUIStyle;
struct GUIStyleState;
struct RectOffset;

// The record behind a managed object; null for null or a wrapper without a record.
GUIStyle* GetGUIStyleRecord(MonoObject* managed);
GUIStyleState* GetGUIStyleStateRecord(MonoObject* managed);
RectOffset* GetRectOffsetRecord(MonoObject* managed);
// The same, giving an object without a record a new default one (owned by the object, freed
// by its finalizer); null only for null.
GUIStyle* GetOrCreateGUIStyleRecord(MonoObject* managed);
RectOffset* GetOrCreateRectOffsetRecord(MonoObject* managed);

bool RegisterGUIStyleBindings();
