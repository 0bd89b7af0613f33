#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class MonoScript;
class MonoBehaviour;
class Object;

// The scripts of the build (the scripting manager's set). Each search walks the set in
// instance-id order, loading scripts as needed, and erases entries that no longer resolve.
MonoScript* FindMonoScriptByClassName(const char* className);
MonoScript* FindMonoScriptByFullName(const char* className, const char* nameSpace, const char* assemblyName);
MonoScript* FindMonoScriptForClass(ScriptingClassPtr klass);
void RegisterMonoScript(MonoScript& script);

// The native ClassID whose managed counterpart is exactly this class; -1 otherwise (the
// scripting manager's table, built after each assembly load).
int GetClassIDForScriptingClass(ScriptingClassPtr klass);
// A new managed object of the class (constructor not run); null for null.
ScriptingObjectPtr CreateInstanceOfClass(ScriptingClassPtr klass);

// Delayed invokes: a script method called by name through the delayed calls (mode 3). A
// repeat rate other than 0 must be above 0.00001; otherwise a managed exception is raised (the
// caller is an internal call and must return at once).
void InvokeDelayed(MonoBehaviour& behaviour, MonoString* methodName, float delay, float repeatRate);
void CancelInvoke(MonoBehaviour& behaviour, const char* methodName);
void CancelInvokeAll(MonoBehaviour& behaviour);
bool IsInvoking(MonoBehaviour& behaviour, const char* methodName);
bool IsInvokingAll(MonoBehaviour& behaviour);
// The delayed call's callback: the behaviour's parameterless method of that name, if any.
void InvokeMethodByNameCallback(Object* behaviour, void* methodName);
