/*
 * Keeps a running byte total beside the external allocation registry. One mutex covers the lookup,
 * the registry change and the total, so the two stay in step.
 */
#include "Runtime/GfxDevice/GpuMemory.h"

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    Mutex& GpuMemoryMutex()
    {
        // Built on first use, so a registration made during static initialisation finds it ready.
        static Mutex s_Mutex;
        return s_Mutex;
    }
    size_t s_GpuMemoryTotal = 0;
}

void RegisterGpuMemory(uintptr_t key, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(GpuMemoryMutex());
    // A duplicate keeps its first record (the registry logs it) and adds nothing.
    const bool known = GetExternalAllocationSize(key) >= 0;
    RegisterExternalAllocation(key, size, owner, file, line);
    if (!known)
        s_GpuMemoryTotal += size;
}

void UnregisterGpuMemory(uintptr_t key, const char* file, int line)
{
    if (key == 0)
        return;
    Mutex::AutoLock lock(GpuMemoryMutex());
    const long size = GetExternalAllocationSize(key);
    // A negative size means no record, so nothing is subtracted.
    if (size < 0)
        return;
    UnregisterExternalAllocation(key);
    s_GpuMemoryTotal -= size_t(size);
}

size_t GetRegisteredGpuMemory()
{
    Mutex::AutoLock lock(GpuMemoryMutex());
    return s_GpuMemoryTotal;
}
