#include "Platform/PhysicsKit/KitInternal.h"

#include <LinearMath/btQuickprof.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace PhysicsKit
{
    namespace
    {
        std::atomic<UserAllocator*> s_Allocator{nullptr};

        // Each block remembers the raw block and the allocator that made it, so a block
        // outliving its SDK still goes back to the right place.
        struct BlockHeader
        {
            void* raw;
            UserAllocator* allocator;
        };

        void* AlignedAlloc(size_t size, int alignment)
        {
            if (alignment < 16)
                alignment = 16;
            const size_t total = size + size_t(alignment) + sizeof(BlockHeader);
            UserAllocator* allocator = s_Allocator.load(std::memory_order_acquire);
            void* raw = allocator ? allocator->malloc(total) : std::malloc(total);
            if (raw == nullptr)
                return nullptr;
            uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(BlockHeader);
            uintptr_t aligned = (start + uintptr_t(alignment) - 1) & ~(uintptr_t(alignment) - 1);
            BlockHeader* header = reinterpret_cast<BlockHeader*>(aligned) - 1;
            header->raw = raw;
            header->allocator = allocator;
            return reinterpret_cast<void*>(aligned);
        }

        void AlignedFree(void* memory)
        {
            if (memory == nullptr)
                return;
            BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
            if (header->allocator)
                header->allocator->free(header->raw);
            else
                std::free(header->raw);
        }

        void NoProfileZone(const char*) {}
        void NoProfileLeave() {}

        // Installed before any Bullet object exists, so every Bullet block has our header.
        struct HookInstaller
        {
            HookInstaller()
            {
                btAlignedAllocSetCustomAligned(AlignedAlloc, AlignedFree);
                // Bullet's profiler allocates its nodes with plain new; the kit does not profile.
                btSetCustomEnterProfileZoneFunc(NoProfileZone);
                btSetCustomLeaveProfileZoneFunc(NoProfileLeave);
            }
        } s_HookInstaller;
    }

    void InstallKitAllocator(UserAllocator* allocator)
    {
        s_Allocator.store(allocator, std::memory_order_release);
    }

    void* KitAlloc(size_t size, int alignment)
    {
        void* memory = btAlignedAlloc(size, alignment);
        if (memory == nullptr)
            KitReport(kErrorOutOfMemory, __FILE__, __LINE__, "out of memory allocating %zu bytes", size);
        return memory;
    }

    void KitFree(void* memory)
    {
        btAlignedFree(memory);
    }
}
