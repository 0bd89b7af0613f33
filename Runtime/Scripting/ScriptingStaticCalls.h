#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

// Static calls of the engine's own managed support classes. A raised exception is logged (no
// context) and null returned.
MonoObject* CallStaticMethodOfClass(MonoClass* klass, const char* methodName, void** arguments);
// The class by name in "KestoEngine", "KestoEditor", then "KestoEditorInternal".
MonoObject* CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments);
// Refused with an error on a thread not attached to the runtime.
MonoObject* InvokeStaticScriptingMethod(MonoMethod* method, void** arguments, MonoException** exception);
