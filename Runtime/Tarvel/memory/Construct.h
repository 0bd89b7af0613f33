#pragma once

// The typed allocations every create function uses, and the array release of the destroy
// convention. Records get their initial values from their default member initialisers.
#include <cstddef>
#include <new>
#include "Runtime/Tarvel/memory/Allocator.h"

namespace tarvel
{
namespace memory
{
    // A record is never placed below its own alignment, whatever the caller asks: a smaller one
    // would misplace its pointers.
    template<class T>
    size_t RecordAlignment(size_t alignment)
    {
        return alignment < alignof(T) ? alignof(T) : alignment;
    }

    template<class T>
    T* ConstructObject(Allocator& allocator, size_t alignment = alignof(T))
    {
        alignment = RecordAlignment<T>(alignment);
        allocator.TrackAllocation(sizeof(T), 1, alignment, "unknow", nullptr, 0);
        void* block = allocator.Allocate(sizeof(T), alignment);
        if (block == nullptr)
            return nullptr;
        return new (block) T();
    }

    // Null for a count of 0 (nothing tracked or allocated) and for a count whose bytes overflow.
    template<class T>
    T* ConstructArray(Allocator& allocator, size_t count, size_t alignment = alignof(T))
    {
        if (count == 0 || count > size_t(-1) / sizeof(T))
            return nullptr;
        alignment = RecordAlignment<T>(alignment);
        allocator.TrackAllocation(count * sizeof(T), count, alignment, "unknow", nullptr, 0);
        void* block = allocator.Allocate(count * sizeof(T), alignment);
        if (block == nullptr)
            return nullptr;
        T* elements = static_cast<T*>(block);
        for (size_t i = 0; i < count; ++i)
            new (elements + i) T();
        return elements;
    }

    template<class T>
    void DeallocateObject(T* record, Allocator& allocator)
    {
        if (record != nullptr)
            allocator.Deallocate(record);
    }
}
}
