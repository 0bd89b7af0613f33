#include "Platform/PhysicsKit/KitInternal.h"

#include <cstring>

namespace PhysicsKit
{
    namespace
    {
        // About this much memory per chunk, and never fewer blocks than this.
        const size_t kChunkBytes = 32 * 1024;
        const uint32_t kMinBlocksPerChunk = 8;
        // Empty chunks go back together once there are more than this many, and at least half as
        // many as chunks in use, so that blocks taken and given back around a chunk's edge do not
        // make and free a chunk each time.
        const int kEmptyChunksKept = 3;
    }

    // The blocks follow the header, each on a cache line's start. A free block holds the next
    // free one of its chunk; the blocks never handed out yet are the ones from `fresh` on.
    struct BlockPool::Chunk
    {
        Chunk* prev;
        Chunk* next;
        char* free;
        uint32_t used;
        uint32_t fresh;
        uint32_t count;
        bool open;

        char* Blocks() { return reinterpret_cast<char*>(this) + KitRoundUp(sizeof(Chunk), kKitCacheLine); }
    };

    BlockPool::~BlockPool()
    {
        // Every block is back by now; what is left are the empty chunks kept for reuse.
        while (m_Open != nullptr)
        {
            Chunk* chunk = m_Open;
            KIT_ASSERT(chunk->used == 0);
            Unlink(chunk);
            KitFree(chunk);
        }
        m_Chunks = m_Empty = 0;
    }

    BlockPool::Chunk* BlockPool::NewChunk()
    {
        const uint32_t count = uint32_t(std::max<size_t>(kMinBlocksPerChunk, kChunkBytes / m_BlockSize));
        Chunk* chunk = static_cast<Chunk*>(KitAlloc(KitRoundUp(sizeof(Chunk), kKitCacheLine) + m_BlockSize * count, kKitCacheLine));
        if (chunk == nullptr)
            return nullptr;
        chunk->prev = nullptr;
        chunk->next = nullptr;
        chunk->free = nullptr;
        chunk->used = 0;
        chunk->fresh = 0;
        chunk->count = count;
        chunk->open = false;
        ++m_Chunks;
        ++m_Empty;
        Link(chunk);
        return chunk;
    }

    void BlockPool::LinkLast(Chunk* chunk)
    {
        chunk->prev = m_OpenLast;
        chunk->next = nullptr;
        if (m_OpenLast != nullptr)
            m_OpenLast->next = chunk;
        else
            m_Open = chunk;
        m_OpenLast = chunk;
        chunk->open = true;
    }

    void BlockPool::FreeEmptyChunks()
    {
        // One chunk stays for the next block.
        for (Chunk* chunk = m_Open; chunk != nullptr && m_Chunks > 1;)
        {
            Chunk* next = chunk->next;
            if (chunk->used == 0)
            {
                Unlink(chunk);
                --m_Chunks;
                --m_Empty;
                KitFree(chunk);
            }
            chunk = next;
        }
    }

    void BlockPool::Link(Chunk* chunk)
    {
        chunk->prev = nullptr;
        chunk->next = m_Open;
        if (m_Open != nullptr)
            m_Open->prev = chunk;
        else
            m_OpenLast = chunk;
        m_Open = chunk;
        chunk->open = true;
    }

    void BlockPool::Unlink(Chunk* chunk)
    {
        if (chunk->prev != nullptr)
            chunk->prev->next = chunk->next;
        else
            m_Open = chunk->next;
        if (chunk->next != nullptr)
            chunk->next->prev = chunk->prev;
        else
            m_OpenLast = chunk->prev;
        chunk->prev = chunk->next = nullptr;
        chunk->open = false;
    }

    void* BlockPool::Alloc(void*& chunkOut)
    {
        Chunk* chunk = m_Open != nullptr ? m_Open : NewChunk();
        if (chunk == nullptr)
            return nullptr;
        char* block;
        if (chunk->free != nullptr)
        {
            block = chunk->free;
            memcpy(&chunk->free, block, sizeof(char*));
        }
        else
        {
            block = chunk->Blocks() + m_BlockSize * chunk->fresh;
            ++chunk->fresh;
        }
        if (chunk->used++ == 0)
            --m_Empty;
        if (chunk->free == nullptr && chunk->fresh == chunk->count)
            Unlink(chunk);
        chunkOut = chunk;
        return block;
    }

    void BlockPool::Free(void* memory, void* from)
    {
        if (memory == nullptr)
            return;
        char* block = static_cast<char*>(memory);
        Chunk* chunk = static_cast<Chunk*>(from);
        KIT_ASSERT(chunk->used > 0 && block >= chunk->Blocks() && block < chunk->Blocks() + m_BlockSize * chunk->count);
        --chunk->used;
        memcpy(block, &chunk->free, sizeof(char*));
        chunk->free = block;
        if (chunk->used > 0)
        {
            if (!chunk->open)
                Link(chunk);
            return;
        }
        // Empty: behind the chunks in use, so that those fill first.
        if (chunk->open)
            Unlink(chunk);
        LinkLast(chunk);
        ++m_Empty;
        if (m_Empty > kEmptyChunksKept && m_Empty * 2 >= m_Chunks - m_Empty)
            FreeEmptyChunks();
    }
}
