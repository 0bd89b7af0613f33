#pragma once

#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

// The engine side of a running coroutine: a managed enumerator stepped by the engine. Every
// pending wake-up (a delayed call, a download wait, an operation's callback, a waiting
// coroutine) and the step in progress hold one reference; the last release ends it. A record
// that a managed Coroutine handle points at is deleted when the handle is finalized.
struct Coroutine
{
    // Membership in the behaviour's active-coroutines list.
    Coroutine* m_Previous = nullptr;
    Coroutine* m_Next = nullptr;

    ScriptingObjectPtr m_CoroutineEnumerator = nullptr;
    uint32_t m_CoroutineEnumeratorGCHandle = 0;
    // The method whose result this is (for StopCoroutine by name); null when started from an
    // enumerator.
    ScriptingMethodPtr m_CoroutineMethod = nullptr;
    ScriptingMethodPtr m_MoveNext = nullptr;
    ScriptingMethodPtr m_Current = nullptr;
    // Compiled entry points of the two methods; null when they are called through the runtime.
    typedef MonoBoolean (*MoveNextThunk)(ScriptingObjectPtr self, MonoException** exception);
    typedef ScriptingObjectPtr (*CurrentThunk)(ScriptingObjectPtr self, MonoException** exception);
    MoveNextThunk m_MoveNextThunk = nullptr;
    CurrentThunk m_CurrentThunk = nullptr;
    // For a compiler-made iterator (whose Current only reads a field): MoveNext and Current in one
    // call into the runtime, answering the iterator itself when it ended; null otherwise.
    typedef ScriptingObjectPtr (*StepThunk)(ScriptingObjectPtr routine, MonoException** exception);
    StepThunk m_StepThunk = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
    int m_RefCount = 1;
    bool m_IsReferencedByMono = false;
    bool m_DoneRunning = false;
    bool m_IsListed = false;
    Coroutine* m_ContinueWhenFinished = nullptr;
    Coroutine* m_WaitingFor = nullptr;
    AsyncOperation* m_AsyncOperation = nullptr;

    bool IsInList() const { return m_IsListed; }

    // Steps once: MoveNext, then schedules the wake-up its Current asks for.
    static void Run(Coroutine* coroutine);
    // The wake-up callback of every wait (userData is the record).
    static void ContinueCoroutine(Object* behaviour, void* userData);
    // The clean-up of every wait: drops one reference.
    static void CleanupCoroutine(void* userData);
    // Drops a reference held by the caller.
    static void Release(Coroutine* coroutine);
    // The managed handle was finalized.
    static void ReleaseFromManaged(Coroutine* coroutine);
};

// A new record with one reference (the start's).
Coroutine* NewCoroutineRecord();
// Sets the record's enumerator methods and their compiled entry points.
void SetCoroutineMethods(Coroutine* coroutine, ScriptingMethodPtr moveNext, ScriptingMethodPtr current);

// Whether a delayed call runs the coroutine callback (for the stop-by-name match).
bool IsCoroutineContinueCall(void* callback);

// The managed Coroutine handle of a record, or null for null; the record then lives until the
// handle is finalized.
ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine);
// The record a managed Coroutine handle points at, or null.
Coroutine* GetCoroutineOfManagedHandle(ScriptingObjectPtr handle);

// The managed finalizer runs on the runtime's finalizer thread: it only queues the record
// (under a lock). The main thread releases the queued records here, with the same rules; the
// coroutine calls do it on their way and the frame should do it once. It also releases the
// downloads queued by finalized managed WWW objects.
void QueueCoroutineReleaseFromManaged(ScriptingObjectPtr handle);
void ReleaseQueuedCoroutines();
// How many records wait in that queue.
int GetQueuedCoroutineReleaseCount();
// Records alive now (for tests and leak checks).
int GetLiveCoroutineCount();
