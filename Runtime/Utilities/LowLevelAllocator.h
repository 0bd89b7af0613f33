#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The system heap with a 16-byte prefix holding the requested size; results stay 16-byte aligned.
struct LowLevelAllocator
{
    enum { kPrefixSize = 16 };

    static void* Malloc(size_t size)
    {
        if (size > SIZE_MAX - kPrefixSize)
            return nullptr;
        char* block = static_cast<char*>(malloc(size + kPrefixSize));
        if (block == nullptr)
            return nullptr;
        *reinterpret_cast<size_t*>(block) = size;
        return block + kPrefixSize;
    }
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* ptr, size_t size);
    static void Free(void* ptr)
    {
        if (ptr != nullptr)
            free(static_cast<char*>(ptr) - kPrefixSize);
    }
    static size_t GetSize(const void* ptr);
};
