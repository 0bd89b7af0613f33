/*
 * Gives containers and classes a common route to KitAlloc and KitFree: KitVector gets there
 * through KitAllocator, and classes derived from KitObject through their inherited operator new
 * and delete. A block from KitAlloc must go back through KitFree, since the pointer handed out is
 * not the one the underlying allocator returned.
 */
#pragma once
// Every block of the kit goes through the memory callbacks once they are installed.

#include "Platform/AudioKit/AudioKitTypes.h"

#include <cstddef>
#include <new>
#include <vector>

namespace AudioKit
{
    Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
        MemoryFreeCallback free, MemoryType types);
    Result Debug_SetLevel(int level);
    int Debug_GetLevel();

    // Returns null on failure, whereas KitAllocator and KitObject turn that null into
    // std::bad_alloc.
    void* KitAlloc(size_t size, const char* source);
    void KitFree(void* block);

    template <typename T>
    struct KitAllocator
    {
        typedef T value_type;
        KitAllocator() = default;
        template <typename U>
        KitAllocator(const KitAllocator<U>&)
        {
        }
        T* allocate(size_t n)
        {
            void* block = KitAlloc(n * sizeof(T), "vector");
            if (block == nullptr)
                throw std::bad_alloc();
            return static_cast<T*>(block);
        }
        void deallocate(T* p, size_t) { KitFree(p); }
        // The allocator holds no state, so any instance can free what another allocated, and
        // containers may pass buffers on when moved or swapped.
        template <typename U>
        bool operator==(const KitAllocator<U>&) const
        {
            return true;
        }
        template <typename U>
        bool operator!=(const KitAllocator<U>&) const
        {
            return false;
        }
    };

    template <typename T>
    using KitVector = std::vector<T, KitAllocator<T>>;

    // Kit objects are allocated through the callbacks too.
    struct KitObject
    {
        static void* operator new(size_t size);
        static void operator delete(void* block);
    };
}
