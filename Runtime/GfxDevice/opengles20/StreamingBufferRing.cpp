/*
 * Streams changing data to GL through a ring of buffers. A caller gets staging memory from
 * Acquire, fills it and calls Release, which uploads it to the next buffer and moves on, so
 * successive uploads do not overwrite a buffer the GPU may still be reading. Names and sizes are
 * parallel arrays, and the sizes outlive the GL objects so that Recreate can rebuild them.
 */
#include "Runtime/GfxDevice/opengles20/StreamingBufferRing.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstring>

namespace
{
    const uint32_t kGpuMemoryKeyBits = 0xC0000000u;

    // For example, 13 becomes 16, and 16 stays 16.
    uint32_t RoundUp8(uint32_t value) { return (value + 7u) & ~7u; }

    uintptr_t BufferKey(unsigned name) { return uintptr_t(uint32_t(name) | kGpuMemoryKeyBits); }
}

StreamingBufferRing::StreamingBufferRing(unsigned target, uint32_t size, int count) : m_Target(target), m_Count(count)
{
    size = RoundUp8(size);
    m_Names = static_cast<unsigned*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, sizeof(unsigned) * size_t(count), 16));
    m_Sizes = static_cast<uint32_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, sizeof(uint32_t) * size_t(count), 16));
    m_Staging = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, size, 32));
    if (m_Staging != nullptr)
    {
        memset(m_Staging, 0, size);
        m_StagingCapacity = size;
    }
    for (int i = 0; i < count; ++i)
    {
        m_Names[i] = 0;
        m_Sizes[i] = size;
    }
    CreateBuffers();
}

StreamingBufferRing::~StreamingBufferRing()
{
    for (int i = 0; i < m_Count; ++i)
        if (m_Names[i] != 0)
        {
            UNREGISTER_GPU_MEMORY(BufferKey(m_Names[i]));
            g_GLES2.DeleteBuffers(1, &m_Names[i]);
        }
    KESTO_FREE(kMemDynamicGeometry, m_Names);
    KESTO_FREE(kMemDynamicGeometry, m_Sizes);
    if (m_Staging != nullptr)
        KESTO_FREE(kMemDynamicGeometry, m_Staging);
}

void StreamingBufferRing::CreateBuffers()
{
    g_GLES2.GenBuffers(m_Count, m_Names);
    for (int i = 0; i < m_Count; ++i)
    {
        g_GLES2.BindBuffer(m_Target, m_Names[i]);
        // Null makes GL reserve storage without filling it. This avoids reading past a staging
        // block smaller than the buffer, as after a failed allocation.
        g_GLES2.BufferData(m_Target, m_Sizes[i], m_StagingCapacity >= m_Sizes[i] ? m_Staging : nullptr, GL_STREAM_DRAW);
        REGISTER_GPU_MEMORY(BufferKey(m_Names[i]), m_Sizes[i], this);
    }
    g_GLES2.BindBuffer(m_Target, 0);
}

void* StreamingBufferRing::Acquire(uint32_t bytes)
{
    m_Pending = bytes;
    // Growth keeps the old contents but moves the block, so pointers from earlier calls become
    // invalid. On failure the old block stays in place.
    if (m_StagingCapacity < bytes)
    {
        const uint32_t grown = RoundUp8(bytes);
        uint8_t* block = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemDynamicGeometry, grown, 32));
        if (block == nullptr)
            return nullptr;
        if (m_Staging != nullptr)
        {
            memcpy(block, m_Staging, m_StagingCapacity);
            KESTO_FREE(kMemDynamicGeometry, m_Staging);
        }
        m_Staging = block;
        m_StagingCapacity = grown;
    }
    return m_Staging;
}

void StreamingBufferRing::Release(uint32_t bytes)
{
    // Zero stands for the full amount asked for in Acquire.
    if (bytes == 0)
        bytes = m_Pending;
    if (bytes > m_StagingCapacity)
        bytes = m_StagingCapacity;
    // With three buffers the order is 0, 1, 2, 0.
    const int p = m_Next;
    m_Last = p;
    m_Next = p + 1 == m_Count ? 0 : p + 1;
    g_GLES2.BindBuffer(m_Target, m_Names[p]);
    // A buffer that is too small gets new storage; otherwise its start is overwritten and its size
    // stays.
    if (m_Sizes[p] < bytes)
    {
        g_GLES2.BufferData(m_Target, bytes, m_Staging, GL_STREAM_DRAW);
        m_Sizes[p] = bytes;
    }
    else if (bytes > 0)
        g_GLES2.BufferSubData(m_Target, 0, bytes, m_Staging);
    g_GLES2.BindBuffer(m_Target, 0);
    m_Pending = 0;
}

// Makes no GL calls, which suits a lost context whose buffers are already gone.
void StreamingBufferRing::Forget()
{
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Names[i] != 0)
            UNREGISTER_GPU_MEMORY(BufferKey(m_Names[i]));
        m_Names[i] = 0;
    }
}

void StreamingBufferRing::Recreate()
{
    Forget();
    CreateBuffers();
}

StreamingBufferRing& ChooseStreamingRing(StreamingBufferRing& small, StreamingBufferRing& large, uint32_t bytes)
{
    // With next sizes 1024 and 8192, up to 2048 bytes go to the small ring. With 1024 and 4096
    // everything goes to the large one, since 2048 is not below 2048.
    const uint32_t doubled = 2 * small.GetNextBufferSize();
    return bytes <= doubled && doubled < large.GetNextBufferSize() / 2 ? small : large;
}
