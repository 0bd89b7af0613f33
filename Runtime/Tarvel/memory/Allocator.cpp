/*
 * Hands out memory in three ways behind one interface: from a growing chain of blocks, from a
 * buffer the caller owns, and as one engine allocation per request. The first two align a cursor,
 * return it and move it past the request, so they can't take back a single record. In the chain
 * the cursor belongs to the last block, and a request that doesn't fit there gets a new one. A
 * failed request returns null.
 */
#include "Runtime/Tarvel/memory/Allocator.h"

#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace tarvel
{
namespace memory
{
    void Allocator::TrackAllocation(size_t, size_t, size_t, const char*, const char*, int)
    {
    }

    void* ChainedAllocator::AlignAddress(void* address, size_t alignment)
    {
        return AlignAddressTo(address, alignment);
    }

    ChainedAllocator::Block* ChainedAllocator::NewBlock(uint32_t capacity)
    {
        void* memory = AllocateWithLabel(size_t(capacity) + kHeaderSize + kBlockSlack, 16, kMemAnimation, 0, __FILE__, __LINE__);
        if (memory == nullptr)
            return nullptr;
        Block* block = static_cast<Block*>(memory);
        block->next = nullptr;
        block->capacity = capacity;
        // On a 64-bit build the header takes 20 bytes, so the data starts 32 bytes into the
        // 16-byte aligned memory. The 12 bytes skipped come out of the slack, and capacity counts
        // from dataStart.
        block->dataStart = static_cast<uint8_t*>(AlignAddressTo(static_cast<uint8_t*>(memory) + kHeaderSize, 16));
        return block;
    }

    void ChainedAllocator::Append(Block* block)
    {
        if (m_First == nullptr)
            m_First = block;
        else
            m_Current->next = block;
        // The free tail of the former current block is given up, since later allocations look only
        // at m_Current.
        m_Current = block;
        m_Cursor = block->dataStart;
    }

    void* ChainedAllocator::Allocate(size_t size, size_t alignment)
    {
        if (m_First == nullptr)
        {
            Block* first = NewBlock(m_BlockSize);
            if (first == nullptr)
                return nullptr;
            Append(first);
        }
        // The full alignment minus one is counted even when the cursor is aligned already.
        uintptr_t end = reinterpret_cast<uintptr_t>(m_Current->dataStart) + m_Current->capacity;
        uintptr_t need = reinterpret_cast<uintptr_t>(m_Cursor) + size + alignment - 1;
        // The middle test catches a sum that wrapped round the address space.
        if (size > UINT32_MAX || need < reinterpret_cast<uintptr_t>(m_Cursor) || need > end)
        {
            if (size > UINT32_MAX - kHeaderSize - kBlockSlack)
                return nullptr;
            // A new block's data starts on a 16-byte boundary, so for alignments up to 16 a
            // capacity of exactly size is enough. With a block size of 4096, a request of 100 gets
            // a block of 4096 and one of 5000 a block of 5000.
            Block* block = NewBlock(uint32_t(size > m_BlockSize ? size : m_BlockSize));
            if (block == nullptr)
                return nullptr;
            Append(block);
        }
        uint8_t* result = static_cast<uint8_t*>(AlignAddress(m_Cursor, alignment));
        m_Cursor = result + size;
        return result;
    }

    void* ChainedAllocator::Reserve(size_t size)
    {
        if (size == 0 || size > UINT32_MAX - kHeaderSize - kBlockSlack)
            return nullptr;
        uint32_t capacity = uint32_t(size);
        if (m_First != nullptr && capacity < m_BlockSize)
            capacity = m_BlockSize;
        Block* block = NewBlock(capacity);
        if (block == nullptr)
            return nullptr;
        Append(block);
        return block->dataStart;
    }

    void ChainedAllocator::Reset()
    {
        for (Block* block = m_First; block != nullptr;)
        {
            // The link lies inside the memory about to be freed, so it is read first.
            Block* next = block->next;
            FreeWithLabel(block, kMemAnimation);
            block = next;
        }
        m_First = m_Current = nullptr;
        m_Cursor = nullptr;
    }

    size_t ChainedAllocator::GetBlockCount() const
    {
        size_t count = 0;
        for (Block* block = m_First; block != nullptr; block = block->next)
            ++count;
        return count;
    }

    uint32_t ChainedAllocator::GetCurrentCapacity() const
    {
        return m_Current != nullptr ? m_Current->capacity : 0;
    }

    size_t ChainedAllocator::GetCurrentFreeBytes() const
    {
        return m_Current != nullptr ? size_t(m_Current->dataStart + m_Current->capacity - m_Cursor) : 0;
    }

    void* InPlaceAllocator::AlignAddress(void* address, size_t alignment)
    {
        return AlignAddressTo(address, alignment);
    }

    void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
    {
        uint8_t* result = static_cast<uint8_t*>(AlignAddress(m_Cursor, alignment));
        uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Capacity;
        uintptr_t at = reinterpret_cast<uintptr_t>(result);
        // The first test keeps end - at from wrapping when alignment has carried the address past
        // the end. The cursor moves only on success, so a smaller request can still fit after a
        // refused one.
        if (at > end || size > end - at)
            return nullptr;
        m_Cursor = result + size;
        return result;
    }

    void* TarvelAllocator::AlignAddress(void* address, size_t alignment)
    {
        return AlignAddressTo(address, alignment);
    }

    void* TarvelAllocator::Allocate(size_t size, size_t alignment)
    {
        return AllocateWithLabel(size, alignment, m_Label, 0, __FILE__, __LINE__);
    }

    void TarvelAllocator::Deallocate(void* block)
    {
        if (block != nullptr)
            FreeWithLabel(block, m_Label);
    }
}
}
