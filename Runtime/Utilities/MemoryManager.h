#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include "Runtime/Utilities/MemoryLabels.h"

// Allocation options: bit 0 marks an allocation that may fail silently.
enum AllocateOptions : int
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

enum { kDefaultMemoryAlignment = 16 };

void* NewWithLabel(size_t size, MemoryLabel label, const char* file, int line);
void* AllocateWithLabel(size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* CallocateWithLabel(size_t count, size_t elementSize, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void* ReallocateWithLabel(void* ptr, size_t size, size_t alignment, MemoryLabel label, int options, const char* file, int line);
void FreeWithLabel(void* ptr, MemoryLabel label);

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);

// Per-thread memory set-up: every engine thread calls the first at its start and the second at
// its end (Thread does so around its entry function). On the main thread the first call also
// creates the allocators, and the second shuts them down.
void ThreadInitializeMemory();
void ThreadCleanupMemory();

#define KESTO_MALLOC(label, size) AllocateWithLabel(size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_MALLOC_ALIGNED(label, size, align) AllocateWithLabel(size, align, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_CALLOC(label, count, size) CallocateWithLabel(count, size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_REALLOC(label, ptr, size) ReallocateWithLabel(ptr, size, kDefaultMemoryAlignment, label, kAllocateOptionNone, __FILE__, __LINE__)
#define KESTO_FREE(label, ptr) FreeWithLabel(ptr, label)

// Placement-constructs an object in labelled memory; KESTO_DELETE destroys it with the same label.
#define KESTO_NEW(type, label) new (NewWithLabel(sizeof(type), label, __FILE__, __LINE__)) type

template<class T>
inline void KestoDeleteWithLabel(T* ptr, MemoryLabel label)
{
    if (ptr == nullptr)
        return;
    ptr->~T();
    FreeWithLabel((void*)ptr, label);
}
#define KESTO_DELETE(ptr, label) do { KestoDeleteWithLabel(ptr, label); ptr = nullptr; } while (0)
