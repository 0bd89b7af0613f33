#pragma once

// The internal calls of KestoEngine.AnimationCurve, whose managed object owns a native float
// curve through its first field.
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/MonoIncludes.h"

// The curve of a managed AnimationCurve; null for a null object or one without a curve.
AnimationCurve* GetAnimationCurveOfScriptingObject(MonoObject* object);
// The same, giving an object without a curve a new default one (freed by its finalizer).
AnimationCurve* GetOrCreateAnimationCurveOfScriptingObject(MonoObject* object);

bool RegisterAnimationCurveBindings();
