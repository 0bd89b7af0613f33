#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class MonoBehaviour;
struct Coroutine;

// Starting and stopping the coroutines of a script component. Each behaviour keeps the list of
// its active coroutines; a coroutine's wake-ups are delayed calls on the behaviour.

// The common core: steps the enumerator once; the record when it still runs, else null.
Coroutine* StartCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);
// StartCoroutine(IEnumerator) of scripts: the managed Coroutine handle or null.
ScriptingObjectPtr StartCoroutineManaged(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator);
// StartCoroutine(string, object) of scripts: runs the method, starting the enumerator it returns.
ScriptingObjectPtr StartCoroutineByName(MonoBehaviour& behaviour, const char* name, ScriptingObjectPtr argument);
// Starts the value when the method returns IEnumerator.
Coroutine* StartCoroutineIfEnumerator(MonoBehaviour& behaviour, ScriptingMethodPtr method, ScriptingObjectPtr value);
// Cancels the pending delayed wake-ups and download waits of the coroutines started by that
// method name.
void StopCoroutine(MonoBehaviour& behaviour, const char* name);
void StopAllCoroutines(MonoBehaviour& behaviour);

int GetActiveCoroutineCount(MonoBehaviour& behaviour);
// Visits the behaviour's active coroutines in start order; the visit must not start or stop any.
void ForEachActiveCoroutine(MonoBehaviour& behaviour, void (*visit)(Coroutine* coroutine, void* userData), void* userData);
void RemoveFromActiveCoroutines(Coroutine* coroutine);

// Makes script components start and stop their coroutines here.
void InstallCoroutineServices();
