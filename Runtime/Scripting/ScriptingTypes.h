#pragma once

#include "Runtime/Mono/MonoIncludes.h"

// The runtime-neutral names the scripting bridge uses for the runtime's objects.
typedef MonoClass* ScriptingClassPtr;
// A type record; on this runtime the class itself.
typedef MonoClass* ScriptingTypePtr;
typedef MonoObject* ScriptingObjectPtr;
typedef MonoString* ScriptingStringPtr;
typedef MonoArray* ScriptingArrayPtr;
typedef MonoException* ScriptingExceptionPtr;
typedef MonoMethod* BackendMethod;

struct ScriptingMethod;
typedef ScriptingMethod* ScriptingMethodPtr;

// Log mode of the "not attached" error.
enum { kLogModeThreadNotAttached = 0x40001 };

// Whether the calling thread may touch managed code.
inline bool IsScriptingThreadAttached() { return mono_domain_get() != nullptr; }
