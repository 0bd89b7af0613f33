#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/LinkedList.h"

// A block of device memory that compute kernels read and write, one per script object. Every
// live buffer is on one process-wide list.
class ComputeBuffer
{
public:
    // Takes the next handle and asks the device for the buffer.
    ComputeBuffer(int count, int stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    // The device lets the buffer go; the handle becomes 0.
    void Release();
    // Copies min(count x stride, bytes) rounded down to whole elements; nothing for a null
    // pointer, no bytes or a released buffer.
    void SetData(const void* data, size_t bytes);
    void GetData(void* data, size_t bytes);
    // Copies the append/consume counter of the source (type bit 1 or 2) into the destination.
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset);

    int GetCount() const { return m_Count; }
    int GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    uint32_t GetHandle() const { return m_Handle; }

    // The bytes SetData and GetData move for a request of `bytes`.
    size_t GetTransferSize(size_t bytes) const;
    // Live buffers (tests, device resets).
    static size_t GetLiveBufferCount();
    // The warning that a device without compute support keeps no buffer data is logged once a
    // run; tests start it again.
    static void ResetUnsupportedWarning();

private:
    int m_Count;
    int m_Stride;
    uint32_t m_Type;
    uint32_t m_Handle;
    ListElement m_ListNode;
};
