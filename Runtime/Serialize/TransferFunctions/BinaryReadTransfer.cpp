/*
 * Reads typeless byte blocks and resolves ranges of the active resource image for the read
 * transfer. A block is read in two calls, size first and bytes second, so that the caller can make
 * room in between. Bad sizes and ranges yield zero, zeroed bytes or null rather than a read past
 * the end.
 */
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cinttypes>
#include <cstdio>

void BinaryReadTransfer::ReportBadResourceImageRange(uint64_t offset, uint64_t size)
{
    char message[2048];
    snprintf(message, sizeof(message),
        "Resource image for '%s' is corrupted! [Data out of bounds! offset %" PRIu64 " size %" PRIu64 " image size %zu]",
        m_ActiveResourceImage ? m_ActiveResourceImage->GetPath() : m_Cache.GetPath(), offset, size,
        m_ActiveResourceImage ? m_ActiveResourceImage->GetSize() : size_t(0));
    ErrorString(message);
}

const void* BinaryReadTransfer::GetResourceImageData(uint32_t offset, uint32_t size)
{
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr)
    {
        EngineString message("Resource image for '");
        message += m_Cache.GetPath();
        message += "' couldn't be loaded!";
        ErrorString(message.c_str());
        return nullptr;
    }
    // Added in 64 bits: offset 0xFFFFFFFC plus size 4 would wrap to 0 in 32 bits and pass.
    uint64_t end = uint64_t(offset) + uint64_t(size);
    if (end > m_ActiveResourceImage->GetSize())
    {
        ReportBadResourceImageRange(offset, size);
        return nullptr;
    }
    return m_ActiveResourceImage->GetData() + offset;
}

void BinaryReadTransfer::TransferTypelessSize(int32_t& size, const char* name, int metaFlags)
{
    m_Cache.Read(size);
    // A refused size becomes 0, so a caller that allocates by it allocates nothing.
    if (!CheckCount(size, 1))
        size = 0;
}

void BinaryReadTransfer::TransferTypelessBytes(int32_t size, void* destination, int metaFlags)
{
    if (size > 0)
    {
        if (!m_Cache.CheckLength(size_t(size)))
        {
            // The destination is zeroed so that the caller does not keep uninitialized bytes.
            if (destination)
                memset(destination, 0, size_t(size));
            return;
        }
        if (destination)
            m_Cache.ReadBytes(destination, size_t(size));
        else
            m_Cache.Skip(size_t(size));
    }
    // The writer pads after the bytes whatever their count; stay in step with it.
    m_Cache.Align();
}
