#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class Object;
namespace Kesto
{
class GameObject;
}

// What the script calls that look objects up, send messages by name and destroy objects do.

// The tag number of a tag name; an undefined name raises KestoException "Tag: %s is not
// defined!" and answers -1 (the caller returns at once).
int TagStringToTag(MonoString* name);

// Calls the method of that name on every script component of the active game object, with the
// value as its argument (a returned enumerator starts a coroutine). Whether any method was
// called; a call that destroys the game object ends the walk (true).
bool SendScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
// The game object, then its children depth first in child order.
bool BroadcastScriptMessage(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
// The game object, then each parent up to the root.
bool SendScriptMessageUpwards(Kesto::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);

// The first component of the game object of that engine class (derived ones count) or, when
// the name is no engine component class, of the loaded script class of that name; null.
ScriptingObjectPtr GetComponentByClassName(Kesto::GameObject& gameObject, const char* className);
// Components by managed type: engine types match by ClassID (Transform, Camera and Animation
// exactly), script types by class (subclasses and interfaces count).
ScriptingObjectPtr GetComponentByScriptingType(Kesto::GameObject& gameObject, MonoReflectionType* type);
// Every match, optionally through the children depth first; inactive game objects contribute
// nothing unless includeInactive. An array of the type when typed, else of Component.
ScriptingArrayPtr GetComponentsByScriptingType(Kesto::GameObject& gameObject, MonoReflectionType* type, bool typedResult,
    bool recursive, bool includeInactive);
// Loaded objects of the type in instance id order. Mode 0: all but those hidden with flag 4;
// 1: scene objects only; 2: all. Null for a type that is no engine type.
ScriptingArrayPtr FindAllObjectsOfType(MonoReflectionType* type, int mode);

// ScriptableObject creation: a new engine object bound to the loaded script of the class (or
// class name), reset and woken as created; its managed instance, or null with the reason
// logged.
ScriptingObjectPtr CreateScriptableObjectFromType(MonoReflectionType* type);
ScriptingObjectPtr CreateScriptableObjectByName(const char* className);
// A managed ScriptableObject made with new: warns, then binds it to a new engine object. Does
// nothing when it already has one.
void CreateScriptableObjectForInstance(ScriptingObjectPtr instance);

// A built-in resource by type and path: null unless its wrapper is of the type. An empty path
// raises ArgumentException "Invalid path" and answers null.
ScriptingObjectPtr GetBuiltinResource(MonoReflectionType* type, MonoString* path);

// Destroy with a delay: without one, behaviours are disabled at once (a game object's and its
// direct children's); the destruction always runs from the delayed-call queue.
void DestroyObjectDelayed(Object* object, float seconds);
