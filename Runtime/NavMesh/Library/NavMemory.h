#pragma once

#include <cstddef>

// Every allocation of the navigation library goes through this replaceable pair. The defaults
// use the memory manager's label Navigation with 4-byte alignment.
typedef void* (*dtAllocateHook)(size_t size);
typedef void (*dtFreeHook)(void* pointer);

void dtSetAllocationHooks(dtAllocateHook allocate, dtFreeHook free);
void dtResetAllocationHooks();

void* dtAllocate(size_t size);
void dtFree(void* pointer);

template<class T>
T* dtAllocateArray(size_t count)
{
    return static_cast<T*>(dtAllocate(count * sizeof(T)));
}
