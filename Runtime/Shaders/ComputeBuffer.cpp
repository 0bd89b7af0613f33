/*
 * Owns one device buffer per object through a handle and keeps the objects on one shared list. The
 * constructor creates the buffer, SetData and GetData cut a request to whole elements before
 * handing it on, and Release gives the buffer back. Handle 0 means there is no buffer and turns
 * these calls into no-ops. Release leaves the object on the list and the destructor takes it off,
 * so the live count is of objects, not device buffers.
 */
#include "Runtime/Shaders/ComputeBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    bool s_UnsupportedWarned = false;

    ListElement& LiveBuffers()
    {
        // Built on first use, so a buffer made during static initialization still finds a list.
        // The head must be a sentinel before anything is linked, because the counting loop stops
        // when it comes back to it.
        static ListElement s_Live;
        if (!s_Live.IsInList())
            s_Live.MakeSentinel();
        return s_Live;
    }
}

ComputeBuffer::ComputeBuffer(int count, int stride, uint32_t type)
    : m_Count(count), m_Stride(stride), m_Type(type), m_Handle(0)
{
    LiveBuffers().InsertBefore(m_ListNode);
    if (GfxDevice* device = GetCurrentGfxDevice())
    {
        m_Handle = device->CreateComputeBufferID();
        // A negative count or stride would become a huge size_t, so it is passed as 0.
        device->CreateComputeBuffer(m_Handle, size_t(count > 0 ? count : 0), size_t(stride > 0 ? stride : 0), type);
    }
}

ComputeBuffer::~ComputeBuffer()
{
    Release();
    m_ListNode.RemoveFromList();
}

void ComputeBuffer::Release()
{
    if (m_Handle == 0)
        return;
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->DestroyComputeBuffer(m_Handle);
    // Cleared with or without a device, so the destructor's own Release after an explicit one does
    // nothing.
    m_Handle = 0;
}

size_t ComputeBuffer::GetTransferSize(size_t bytes) const
{
    if (m_Count <= 0 || m_Stride <= 0)
        return 0;
    const size_t whole = size_t(m_Count) * size_t(m_Stride);
    const size_t size = bytes < whole ? bytes : whole;
    // Integer division drops a partial element: with a stride of 4, a request of 10 gives 10 / 4 *
    // 4 = 8. The early return above keeps the stride from being 0 here.
    return size / size_t(m_Stride) * size_t(m_Stride);
}

void ComputeBuffer::SetData(const void* data, size_t bytes)
{
    if (data == nullptr || bytes == 0 || m_Handle == 0)
        return;
    // This only warns; the data is still passed to the device below.
    if (!GetGraphicsCaps().hasComputeShaders && !s_UnsupportedWarned)
    {
        s_UnsupportedWarned = true;
        WarningString("ComputeBuffer.SetData: this device has no compute support; buffer data is not kept");
    }
    const size_t size = GetTransferSize(bytes);
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->SetComputeBufferData(m_Handle, data, size);
}

void ComputeBuffer::GetData(void* data, size_t bytes)
{
    if (data == nullptr || bytes == 0 || m_Handle == 0)
        return;
    const size_t size = GetTransferSize(bytes);
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->GetComputeBufferData(m_Handle, data, size);
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, uint32_t destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0)
        return;
    if ((source->m_Type & (2u | 4u)) == 0)
        return;
    if (GfxDevice* device = GetCurrentGfxDevice())
        device->CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}

void ComputeBuffer::ResetUnsupportedWarning()
{
    s_UnsupportedWarned = false;
}

size_t ComputeBuffer::GetLiveBufferCount()
{
    size_t count = 0;
    ListElement& live = LiveBuffers();
    for (ListElement* node = live.GetNext(); node != &live; node = node->GetNext())
        ++count;
    return count;
}
