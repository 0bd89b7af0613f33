#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
namespace Kesto
{
class GameObject;
}

// The internal calls of the managed GameObject: creation for managed constructors, searches by
// name and tag, components by type and name, activation, layer, tag and messages by name.
bool RegisterGameObjectBindings();

// Adds a component of the managed type: an engine component class, or a script class (a script
// object is made for a class no loaded script names). Null with the reason logged as a plain
// message; an unresolvable type gives null silently.
ScriptingObjectPtr GameObjectAddComponentByType(Kesto::GameObject& gameObject, MonoReflectionType* type);

// GameObject.SampleAnimation poses the hierarchy from a clip; the sampling lives with the legacy
// animation, above this library, which installs it here (the clip arrives as an AnimationClip).
typedef void (*GameObjectSampleAnimationFunction)(Kesto::GameObject& gameObject, Object& clip, float time);
void SetGameObjectSampleAnimation(GameObjectSampleAnimationFunction function);
