#include "Runtime/Mono/MonoStoppedWorld.h"

#include <atomic>
#include <mutex>
#include <pthread.h>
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

// The one pending request; set and cleared by the requesting thread, read by the collecting
// thread, which is the same thread when the request is served.
struct Request
{
    StoppedWorldBody body;
    void* userData;
    pthread_t thread;
    bool served;
};
std::atomic<Request*> s_Request{ nullptr };
// Requests from two threads take turns.
std::mutex s_RequestMutex;
thread_local bool t_InsideBody = false;

void OnCollectorEvent(MonoProfiler*, MonoProfilerGCEvent event, uint32_t, mono_bool)
{
    if (event != MONO_GC_EVENT_PRE_START_WORLD)
        return;
    Request* request = s_Request.load(std::memory_order_acquire);
    // Another thread's collection: not the moment asked for.
    if (request == nullptr || request->served || !pthread_equal(request->thread, pthread_self()))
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
    if (body == nullptr || t_InsideBody || !IsScriptingRuntimeStarted() || !IsScriptingThreadAttached())
        return false;
    if (!InstallCollectorEvent())
    {
        ErrorString("The collector's events cannot be observed: the managed heap cannot be walked with the world stopped");
        return false;
    }
    Request request = { body, userData, pthread_self(), false };
    std::lock_guard<std::mutex> turn(s_RequestMutex);
    s_Request.store(&request, std::memory_order_release);
    mono_gc_collect(mono_gc_max_generation());
    s_Request.store(nullptr, std::memory_order_release);
    if (!request.served)
        ErrorString("The forced collection ran no stop-the-world event: the managed heap was not walked");
    return request.served;
}

bool IsWorldStoppedForCallingThread()
{
    return t_InsideBody;
}
