#pragma once

#include <cstddef>

// The system heap with a 16-byte prefix holding the requested size; results stay 16-byte aligned.
struct LowLevelAllocator
{
    enum { kPrefixSize = 16 };

    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr);
    static size_t GetSize(const void* ptr);
};
