#pragma once

// The internal calls of KestoEngine.Gradient, whose managed object owns a native gradient
// through its first field.
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/MonoIncludes.h"

// The gradient of a managed Gradient; null for a null object or one without a gradient.
Gradient* GetGradientOfScriptingObject(MonoObject* object);
// The same, giving an object without a gradient a new default one (freed by its finalizer).
Gradient* GetOrCreateGradientOfScriptingObject(MonoObject* object);

bool RegisterGradientBindings();
