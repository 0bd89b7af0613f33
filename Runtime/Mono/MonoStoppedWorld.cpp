/*
 * Runs a callback inside a forced full collection, while the runtime's other threads are still
 * suspended. RunWithWorldStopped publishes a request through a thread-local pointer and starts the
 * collection; OnCollectorEvent finds the request on the same thread, runs its body and marks it
 * served, which becomes the return value.
 */
#include "Runtime/Mono/MonoStoppedWorld.h"

#include <mutex>
#include <mono/metadata/profiler.h>
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/LogAssert.h"

struct _MonoProfiler
{
    int unused;
};

namespace
{
_MonoProfiler s_Profiler;
MonoProfilerHandle s_Handle = nullptr;

// The calling thread's pending request. The collection it forces raises its events on the same
// thread, so no other thread ever reads it; another thread's collection finds none there.
struct Request
{
    StoppedWorldBody body;
    void* userData;
    bool served;
};
thread_local Request* t_Request = nullptr;
// Requests from two threads take turns.
std::mutex s_RequestMutex;
thread_local bool t_InsideBody = false;

void OnCollectorEvent(MonoProfiler*, MonoProfilerGCEvent event, uint32_t, mono_bool)
{
    if (event != MONO_GC_EVENT_PRE_START_WORLD)
        return;
    Request* request = t_Request;
    // The served flag keeps the body to one run, even if the event is raised again before the
    // request is withdrawn.
    if (request == nullptr || request->served)
        return;
    request->served = true;
    t_InsideBody = true;
    request->body(request->userData);
    t_InsideBody = false;
}

bool InstallCollectorEvent()
{
    if (s_Handle == nullptr)
    {
        s_Handle = mono_profiler_create(&s_Profiler);
        if (s_Handle == nullptr)
            return false;
        mono_profiler_set_gc_event_callback(s_Handle, &OnCollectorEvent);
    }
    return true;
}
}

bool RunWithWorldStopped(StoppedWorldBody body, void* userData)
{
    // Nested calls are turned away here, before the lock: the thread already holds s_RequestMutex
    // while its body runs.
    if (body == nullptr || t_InsideBody || !IsScriptingRuntimeStarted() || !IsScriptingThreadAttached())
        return false;
    if (!InstallCollectorEvent())
    {
        ErrorString("The collector's events cannot be observed: the managed heap cannot be walked with the world stopped");
        return false;
    }
    Request request = { body, userData, false };
    std::lock_guard<std::mutex> turn(s_RequestMutex);
    t_Request = &request;
    mono_gc_collect(mono_gc_max_generation());
    // The request lives in this stack frame, so a later collection on this thread must not find
    // the pointer.
    t_Request = nullptr;
    if (!request.served)
        ErrorString("The forced collection ran no stop-the-world event: the managed heap was not walked");
    return request.served;
}

bool IsWorldStoppedForCallingThread()
{
    return t_InsideBody;
}
