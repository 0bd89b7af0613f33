/*
 * Answers the managed Profiler calls in a player that has no profiler. Getters report it as
 * unsupported and disabled, setters report an error, and the sampling calls do nothing, so scripts
 * that contain them still run. Just the three memory totals carry real figures, taken from the
 * engine's memory manager. The screenshot call of a separate managed class is registered in the
 * same table and raises an exception.
 */
#include "Runtime/ExportGenerated/ProfilerBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Shared by the property setters, so each attempt to configure the profiler leaves the same
// message.
void NotSupported()
{
    ErrorString("Profiler is not supported in this build");
}

MonoBoolean Profiler_get_supported() { return false; }
// Null reaches the script as a null string, not as an empty one.
MonoString* Profiler_get_logFile() { return nullptr; }
void Profiler_set_logFile(MonoString*) { NotSupported(); }
MonoBoolean Profiler_get_enableBinaryLog() { return false; }
// The argument is not looked at, so assigning false reports the error just as assigning true does.
void Profiler_set_enableBinaryLog(MonoBoolean) { NotSupported(); }
MonoBoolean Profiler_get_enabled() { return false; }
void Profiler_set_enabled(MonoBoolean) { NotSupported(); }
// Zero here means that nothing is measured, not that the heap is empty.
uint32_t Profiler_get_usedHeapSize() { return 0; }
void Profiler_AddFramesFromFile(MonoString*) {}
// Sampling calls stay silent, unlike the setters: scripts may make them many times per frame, and
// an error for each would flood the log.
void Profiler_BeginSample(MonoString*, MonoObject*) {}
void Profiler_BeginSampleOnly(MonoString*) {}
void Profiler_EndSample() {}
uint32_t Profiler_GetRuntimeMemorySize(MonoObject*) { return 0; }
uint32_t Profiler_GetMonoHeapSize() { return 0; }
uint32_t Profiler_GetMonoUsedSize() { return 0; }
// This and the next two work without the profiler, because the memory manager keeps its own
// totals.
uint32_t Profiler_GetTotalAllocatedMemory() { return GetMemoryManager().GetTotalAllocatedMemory(); }
uint32_t Profiler_GetTotalUnusedReservedMemory() { return GetMemoryManager().GetTotalUnusedReservedMemory(); }
uint32_t Profiler_GetTotalReservedMemory() { return GetMemoryManager().GetTotalReservedMemory(); }

// Raises instead of returning quietly, so a script cannot take the call for a screenshot that was
// made.
void Reproduction_CaptureScreenshot()
{
    RaiseKestoException("This method only works with internal development builds.");
}
} // namespace

bool RegisterProfilerBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    // The functions are stored as untyped pointers, so the compiler cannot compare them with the
    // managed declarations. A changed parameter or return type has to be changed on both sides.
    const Entry entries[] = {
        { "KestoEngine.Profiler::get_supported", (const void*)&Profiler_get_supported },
        { "KestoEngine.Profiler::get_logFile", (const void*)&Profiler_get_logFile },
        { "KestoEngine.Profiler::set_logFile", (const void*)&Profiler_set_logFile },
        { "KestoEngine.Profiler::get_enableBinaryLog", (const void*)&Profiler_get_enableBinaryLog },
        { "KestoEngine.Profiler::set_enableBinaryLog", (const void*)&Profiler_set_enableBinaryLog },
        { "KestoEngine.Profiler::get_enabled", (const void*)&Profiler_get_enabled },
        { "KestoEngine.Profiler::set_enabled", (const void*)&Profiler_set_enabled },
        { "KestoEngine.Profiler::get_usedHeapSize", (const void*)&Profiler_get_usedHeapSize },
        { "KestoEngine.Profiler::AddFramesFromFile", (const void*)&Profiler_AddFramesFromFile },
        { "KestoEngine.Profiler::BeginSample", (const void*)&Profiler_BeginSample },
        { "KestoEngine.Profiler::BeginSampleOnly", (const void*)&Profiler_BeginSampleOnly },
        { "KestoEngine.Profiler::EndSample", (const void*)&Profiler_EndSample },
        { "KestoEngine.Profiler::GetRuntimeMemorySize", (const void*)&Profiler_GetRuntimeMemorySize },
        { "KestoEngine.Profiler::GetMonoHeapSize", (const void*)&Profiler_GetMonoHeapSize },
        { "KestoEngine.Profiler::GetMonoUsedSize", (const void*)&Profiler_GetMonoUsedSize },
        { "KestoEngine.Profiler::GetTotalAllocatedMemory", (const void*)&Profiler_GetTotalAllocatedMemory },
        { "KestoEngine.Profiler::GetTotalUnusedReservedMemory", (const void*)&Profiler_GetTotalUnusedReservedMemory },
        { "KestoEngine.Profiler::GetTotalReservedMemory", (const void*)&Profiler_GetTotalReservedMemory },
        { "KestoEngineInternal.Reproduction::CaptureScreenshot", (const void*)&Reproduction_CaptureScreenshot },
    };
    bool ok = true;
    // Calling first and combining with ok afterwards keeps the loop registering after a failure,
    // while the failure still shows in the result.
    for (const Entry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
