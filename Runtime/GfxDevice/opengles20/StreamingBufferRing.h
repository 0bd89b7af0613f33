#pragma once

#include <cstddef>
#include <cstdint>

// A fixed number of GL buffers of one target, refilled in turn from one CPU staging block, so
// that a buffer is written again only after every other buffer of the ring.
class StreamingBufferRing
{
public:
    StreamingBufferRing(unsigned target, uint32_t size, int count);
    ~StreamingBufferRing();
    StreamingBufferRing(const StreamingBufferRing&) = delete;
    StreamingBufferRing& operator=(const StreamingBufferRing&) = delete;

    // The staging block for bytes bytes (grown when smaller), or null when memory ran out.
    void* Acquire(uint32_t bytes);
    // Fills the next buffer from the staging block (0: the acquired size); it becomes current.
    void Release(uint32_t bytes);
    // New names after the context was re-created, each with its present size.
    // Forgets the names (and their memory records) of a lost context; Recreate makes new ones.
    void Forget();
    void Recreate();

    unsigned GetCurrentBuffer() const { return m_Last >= 0 ? m_Names[m_Last] : 0; }
    uint32_t GetNextBufferSize() const { return m_Sizes[m_Next]; }
    int GetCount() const { return m_Count; }
    int GetNextPosition() const { return m_Next; }
    uint32_t GetBufferSize(int i) const { return m_Sizes[i]; }

private:
    void CreateBuffers();

    unsigned m_Target;
    int m_Count;
    unsigned* m_Names;
    uint32_t* m_Sizes;
    int m_Next = 0;
    int m_Last = -1;
    uint8_t* m_Staging = nullptr;
    uint32_t m_StagingCapacity = 0;
    uint32_t m_Pending = 0;
};

// The ring of two (small and large) that takes a request: the small one when twice its next
// buffer holds the request and is below half of the large ring's next buffer.
StreamingBufferRing& ChooseStreamingRing(StreamingBufferRing& small, StreamingBufferRing& large, uint32_t bytes);
