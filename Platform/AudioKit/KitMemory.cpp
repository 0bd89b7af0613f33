/*
 * Hands out memory from the installed callbacks or else from the C library, with a header before
 * each block that records which of the two made it. KitFree follows that record rather than the
 * current setting. Memory_Initialize publishes the callbacks once through an atomic pointer, which
 * KitAlloc loads on each call.
 */
#include "Platform/AudioKit/KitMemory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace AudioKit
{
    namespace
    {
        struct Callbacks
        {
            MemoryAllocCallback alloc = nullptr;
            MemoryReallocCallback realloc = nullptr;
            MemoryFreeCallback free = nullptr;
        };
        std::atomic<const Callbacks*> s_Callbacks{nullptr};
        Callbacks s_Installed;
        std::atomic<int> s_DebugLevel{0};

        // Each block remembers who made it, so blocks made before the callbacks were installed
        // still go back to the C library.
        struct alignas(16) BlockHeader
        {
            const Callbacks* owner;
        };
    }

    Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
        MemoryFreeCallback free, MemoryType)
    {
        if (pool != nullptr || poolLength != 0)
            return kErrUnsupported;
        if ((alloc == nullptr) != (free == nullptr))
            return kErrInvalidParam;
        if (s_Callbacks.load() != nullptr)
            return kErrInitialized;
        if (alloc == nullptr)
            return kOK;
        s_Installed.alloc = alloc;
        s_Installed.realloc = realloc;
        s_Installed.free = free;
        // Stored last with release order, paired with the acquire load in KitAlloc: a thread that
        // sees the pointer also sees the filled fields.
        s_Callbacks.store(&s_Installed, std::memory_order_release);
        return kOK;
    }

    Result Debug_SetLevel(int level)
    {
        s_DebugLevel.store(level);
        return kOK;
    }

    int Debug_GetLevel() { return s_DebugLevel.load(); }

    void* KitAlloc(size_t size, const char* source)
    {
        const Callbacks* callbacks = s_Callbacks.load(std::memory_order_acquire);
        const size_t total = size + sizeof(BlockHeader);
        // The alloc callback takes an unsigned size, so the cast below would cut a larger total
        // short.
        if (total > 0xffffffffu)
            return nullptr;
        void* raw = callbacks ? callbacks->alloc(unsigned(total), kMemoryAll, source) : std::malloc(total);
        if (raw == nullptr)
            return nullptr;
        BlockHeader* header = static_cast<BlockHeader*>(raw);
        header->owner = callbacks;
        // The caller's block starts just past the 16-byte header: a request for 24 bytes takes 40.
        return header + 1;
    }

    void KitFree(void* block)
    {
        if (block == nullptr)
            return;
        BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
        // A null owner marks a C library block. Either way the header's address is released, since
        // that is what the allocator returned.
        if (header->owner)
            header->owner->free(header, kMemoryAll, "free");
        else
            std::free(header);
    }

    void* KitObject::operator new(size_t size)
    {
        void* block = KitAlloc(size, "object");
        if (block == nullptr)
            throw std::bad_alloc();
        return block;
    }

    void KitObject::operator delete(void* block) { KitFree(block); }
}
