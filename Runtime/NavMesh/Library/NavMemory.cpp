/*
 * Sends allocations and frees through two process-wide hooks, each falling back to the memory
 * manager when set to null.
 */
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
void* DefaultAllocate(size_t size)
{
    return AllocateWithLabel(size, 4, kMemNavigation, kAllocateOptionNone, "", 64);
}

void DefaultFree(void* pointer)
{
    FreeWithLabel(pointer, kMemNavigation);
}

dtAllocateHook s_Allocate = &DefaultAllocate;
dtFreeHook s_Free = &DefaultFree;
}

void dtSetAllocationHooks(dtAllocateHook allocate, dtFreeHook free)
{
    // A block is freed by whichever hook is current at that time, so swap hooks only while no
    // block is outstanding.
    s_Allocate = allocate != nullptr ? allocate : &DefaultAllocate;
    s_Free = free != nullptr ? free : &DefaultFree;
}

void dtResetAllocationHooks()
{
    dtSetAllocationHooks(nullptr, nullptr);
}

void* dtAllocate(size_t size)
{
    return s_Allocate(size);
}

void dtFree(void* pointer)
{
    if (pointer != nullptr)
        s_Free(pointer);
}
