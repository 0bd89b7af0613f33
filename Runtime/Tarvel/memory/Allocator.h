#pragma once

// The runtime's allocators: every record of a constant or of an animator's memory comes from
// one of these, always through the interface.
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/MemoryLabels.h"

namespace tarvel
{
namespace memory
{
    class Allocator
    {
    public:
        virtual void* AlignAddress(void* address, size_t alignment) = 0;
        virtual void* Allocate(size_t size, size_t alignment) = 0;
        virtual void Deallocate(void* block) = 0;
        // Called by every typed allocation just before Allocate; nothing is recorded.
        virtual void TrackAllocation(size_t size, size_t count, size_t alignment, const char* typeName, const char* file, int line);

    protected:
        ~Allocator() = default;
    };

    // Bump allocation over a chain of blocks that are only freed all together.
    class ChainedAllocator : public Allocator
    {
    public:
        struct Block
        {
            Block* next;
            uint8_t* dataStart;
            uint32_t capacity;
        };
        // The block header as it lies before the data (packed here to 20 bytes).
        enum { kHeaderSize = sizeof(Block*) + sizeof(uint8_t*) + sizeof(uint32_t), kBlockSlack = 15 };

        ChainedAllocator() : m_First(nullptr), m_Current(nullptr), m_Cursor(nullptr), m_BlockSize(4096) {}
        ~ChainedAllocator() { Reset(); }
        ChainedAllocator(const ChainedAllocator&) = delete;
        ChainedAllocator& operator=(const ChainedAllocator&) = delete;

        void SetBlockSize(uint32_t size) { m_BlockSize = size; }
        uint32_t GetBlockSize() const { return m_BlockSize; }

        void* AlignAddress(void* address, size_t alignment) override;
        void* Allocate(size_t size, size_t alignment) override;
        void Deallocate(void*) override {}
        // A new current block of exactly size bytes on an empty chain (else of at least the
        // block size); its data start, or null (nothing changes) for 0 or a failure.
        void* Reserve(size_t size);
        void Reset();
        // Exchanges the chains (and block sizes) of two allocators.
        void Swap(ChainedAllocator& other)
        {
            Block* first = m_First; m_First = other.m_First; other.m_First = first;
            Block* current = m_Current; m_Current = other.m_Current; other.m_Current = current;
            uint8_t* cursor = m_Cursor; m_Cursor = other.m_Cursor; other.m_Cursor = cursor;
            uint32_t size = m_BlockSize; m_BlockSize = other.m_BlockSize; other.m_BlockSize = size;
        }

        // Inspection: the number of blocks, and the capacity and free bytes of the current one.
        size_t GetBlockCount() const;
        uint32_t GetCurrentCapacity() const;
        size_t GetCurrentFreeBytes() const;
        bool IsEmpty() const { return m_First == nullptr; }

    private:
        Block* NewBlock(uint32_t capacity);
        void Append(Block* block);

        Block* m_First;
        Block* m_Current;
        uint8_t* m_Cursor;
        uint32_t m_BlockSize;
    };

    // Bump allocation inside a buffer the caller owns.
    class InPlaceAllocator : public Allocator
    {
    public:
        InPlaceAllocator(void* buffer, uint32_t capacity)
            : m_Cursor(static_cast<uint8_t*>(buffer)), m_Start(static_cast<uint8_t*>(buffer)), m_Capacity(capacity) {}

        void* AlignAddress(void* address, size_t alignment) override;
        void* Allocate(size_t size, size_t alignment) override;
        void Deallocate(void*) override {}
        size_t GetUsedBytes() const { return size_t(m_Cursor - m_Start); }

    private:
        uint8_t* m_Cursor;
        uint8_t* m_Start;
        uint32_t m_Capacity;
    };

    // One engine allocation per request under a memory label.
    class TarvelAllocator : public Allocator
    {
    public:
        explicit TarvelAllocator(MemoryLabel label) : m_Label(label) {}

        void* AlignAddress(void* address, size_t alignment) override;
        void* Allocate(size_t size, size_t alignment) override;
        void Deallocate(void* block) override;

    private:
        MemoryLabel m_Label;
    };

    inline void* AlignAddressTo(void* address, size_t alignment)
    {
        uintptr_t value = reinterpret_cast<uintptr_t>(address);
        return reinterpret_cast<void*>(value + ((0 - value) & (alignment - 1)));
    }
}
}
