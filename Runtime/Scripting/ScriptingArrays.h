#pragma once

#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"

// Element count; 0 for null.
uintptr_t GetScriptingArrayLength(MonoArray* array);
inline uintptr_t GetScriptingArrayLengthUnchecked(MonoArray* array) { return mono_array_length(array); }

// Rectangular arrays in the current domain, no lower bounds.
MonoArray* CreateScriptingArray2D(uintptr_t length0, uintptr_t length1, MonoClass* elementClass);
MonoArray* CreateScriptingArray3D(uintptr_t length0, uintptr_t length1, uintptr_t length2, MonoClass* elementClass);

// A non-null boxed boolean that is true.
bool IsScriptingBooleanTrue(MonoObject* object);

// For the core library's List`1, its element-array field; null for any other type.
MonoClassField* GetListItemsField(int typeCode, MonoType* type);
