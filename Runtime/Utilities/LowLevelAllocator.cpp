/*
 * Hands out system-heap blocks whose size is stored just below the returned pointer, so a pointer
 * passed back in must have come from this allocator.
 */
#include "Runtime/Utilities/LowLevelAllocator.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    // Dividing avoids a product that wraps; 4 elements of 8 bytes pass, and 48 bytes are
    // requested.
    if (size != 0 && count > (SIZE_MAX - kPrefixSize) / size)
        return nullptr;
    size_t bytes = count * size;
    char* block = static_cast<char*>(calloc(1, bytes + kPrefixSize));
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = bytes;
    return block + kPrefixSize;
}

void* LowLevelAllocator::Realloc(void* ptr, size_t size)
{
    if (ptr == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    char* block = static_cast<char*>(realloc(static_cast<char*>(ptr) - kPrefixSize, size + kPrefixSize));
    // After a failure the old block and its stored size are intact and still belong to the caller.
    if (block == nullptr)
        return nullptr;
    *reinterpret_cast<size_t*>(block) = size;
    return block + kPrefixSize;
}

size_t LowLevelAllocator::GetSize(const void* ptr)
{
    return ptr ? *reinterpret_cast<const size_t*>(static_cast<const char*>(ptr) - kPrefixSize) : 0;
}
