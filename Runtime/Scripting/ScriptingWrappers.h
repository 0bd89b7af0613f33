#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class ScriptingMethodTable;
class ScriptingTypeTable;

// Thin wrappers over the runtime for methods, classes, objects and GC handles.
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int ScriptingMethodGetParameterCount(ScriptingMethodPtr method);
// null when the method returns nothing.
MonoClass* ScriptingMethodGetReturnClass(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetFirstParameterType(ScriptingMethodPtr method, ScriptingTypeTable& typeTable);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, MonoClass* attributeClass);

MonoClass* ScriptingClassGetParent(MonoClass* klass);
const char* ScriptingClassGetName(MonoClass* klass);
const char* ScriptingClassGetNamespace(MonoClass* klass);
bool ScriptingClassIsSubclassOf(MonoClass* klass, MonoClass* parent);
bool ScriptingClassIsEnum(MonoClass* klass);
MonoClass* ScriptingObjectGetClass(MonoObject* object);

void GetMethodsOfClassOnly(MonoClass* klass, ScriptingMethodTable& table, dynamic_array<ScriptingMethodPtr>& out);
ScriptingMethodPtr GetVirtualScriptingMethod(MonoObject* object, ScriptingMethodPtr method, ScriptingMethodTable& table);

// A new object of the class in the current domain; its constructor is not run.
MonoObject* NewScriptingObject(MonoClass* klass);

uint32_t ScriptingGCHandleNewPinned(MonoObject* object);
void ScriptingGCHandleFree(uint32_t handle);
MonoObject* ScriptingGCHandleGetTarget(uint32_t handle);
