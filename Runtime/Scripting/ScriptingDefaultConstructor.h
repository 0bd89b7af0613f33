#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// Runs the parameterless constructor of the object's own class (bases are not searched); the
// exception out receives what it raised, null when the class has no such constructor.
void InvokeDefaultConstructor(MonoObject* object, MonoException** exception);
// The same for a non-null object; a raised exception is logged.
void RunDefaultConstructor(MonoObject* object);
