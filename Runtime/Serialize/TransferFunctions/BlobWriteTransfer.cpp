/*
 * Lays structures out in one growing byte buffer through a stack of open blocks, the top one
 * holding the cursor for the next field. For a pointer, WriteOffsetPointer must run before
 * PushBlock because it predicts where the target will start; once the elements are written,
 * PopBlock returns to the parent and ShareIdenticalData may drop the new tail. Blocks hold
 * offsets, not addresses, so the buffer may be reallocated while they are open.
 */
#include "Runtime/Serialize/TransferFunctions/BlobWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TargetPlatformPointerSize.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    size_t AlignUp(size_t value, size_t alignment)
    {
        // Also keeps an alignment of 0 out of the division. Otherwise 18 with alignment 8 gives 25
        // / 8 * 8 = 24.
        if (alignment <= 1)
            return value;
        return (value + alignment - 1) / alignment * alignment;
    }
}

// The pending flag starts true so that the first Transfer opens the root block. The buffer is held
// by reference and must outlive the writer.
BlobWriteTransfer::BlobWriteTransfer(dynamic_array<uint8_t>& buffer, int transferFlags, int targetPlatform)
    : m_Buffer(buffer), m_Flags(transferFlags), m_TargetPlatform(targetPlatform), m_BlockPending(true),
      m_ShareData(false), m_EightBytePointers(TargetPlatformUses8BytePointers(targetPlatform)),
      m_SwapBytes((transferFlags & kSwapEndianess) != 0), m_Blocks(kMemTempAlloc)
{
}

size_t BlobWriteTransfer::GetPointerSize() const
{
    return m_EightBytePointers ? 8 : 4;
}

void BlobWriteTransfer::PushBlock(size_t size, const void* data, size_t alignment)
{
    size_t position = AlignUp(m_Buffer.size(), alignment);
    BlockRecord record = { int32_t(position), 0, data, int32_t(size) };
    m_Blocks.push_back(record);
    // The zero fill gives padding fixed bytes, so equal structures can match in
    // ShareIdenticalData's memcmp.
    m_Buffer.resize_initialized(position + size, 0);
    m_BlockPending = false;
}

void BlobWriteTransfer::PopBlock()
{
    if (!m_Blocks.empty())
        m_Blocks.pop_back();
}

void BlobWriteTransfer::AlignField(size_t alignment)
{
    if (m_Blocks.empty())
        return;
    BlockRecord& top = m_Blocks.back();
    // Rounds the position in the buffer, then makes it relative again: offset 12, cursor 2,
    // alignment 4 gives 16 - 12 = 4.
    top.cursor = int32_t(AlignUp(size_t(top.offset + top.cursor), alignment) - size_t(top.offset));
}

void BlobWriteTransfer::WriteBytesAtCursor(const void* data, size_t size)
{
    if (m_Blocks.empty())
        return;
    BlockRecord& top = m_Blocks.back();
    size_t position = size_t(top.offset + top.cursor);
    if (top.cursor + size > size_t(top.size) || position + size > m_Buffer.size())
    {
        ErrorString("Blob write past the end of its block; the structure's size does not match its fields");
        // Advancing anyway leaves the cursor past the block's end, so later fields are rejected
        // too instead of landing in the wrong place.
        top.cursor += int32_t(size);
        return;
    }
    memcpy(m_Buffer.data() + position, data, size);
    top.cursor += int32_t(size);
}

void BlobWriteTransfer::SwapBytes(void* data, size_t size)
{
    uint8_t* bytes = static_cast<uint8_t*>(data);
    for (size_t i = 0; i < size / 2; ++i)
    {
        uint8_t t = bytes[i];
        bytes[i] = bytes[size - 1 - i];
        bytes[size - 1 - i] = t;
    }
}

void BlobWriteTransfer::StorePointerValue(size_t position, uint32_t low, uint32_t high)
{
    size_t width = GetPointerSize();
    if (position + width > m_Buffer.size())
        return;
    uint8_t* at = m_Buffer.data() + position;
    if (width == 8)
    {
        if (m_SwapBytes)
        {
            // Reversing each half and storing the high one first reverses the whole 8-byte value.
            SwapBytes(&low, 4);
            SwapBytes(&high, 4);
            memcpy(at, &high, 4);
            memcpy(at + 4, &low, 4);
        }
        else
        {
            memcpy(at, &low, 4);
            memcpy(at + 4, &high, 4);
        }
    }
    else
    {
        if (m_SwapBytes)
            SwapBytes(&low, 4);
        memcpy(at, &low, 4);
    }
}

void BlobWriteTransfer::WriteOffsetPointer(bool hasTarget, BlobPointerRecord& record, size_t alignment)
{
    if (m_Blocks.empty())
        return;
    BlockRecord& top = m_Blocks.back();
    size_t fieldPosition = size_t(top.offset + top.cursor);
    // Must equal the position PushBlock computes next, so nothing may grow the buffer in between.
    size_t targetPosition = AlignUp(m_Buffer.size(), alignment);
    if (hasTarget)
    {
        // Offsets are signed (shared data may lie before the field); 8-byte slots hold them
        // sign-extended.
        int32_t offset = int32_t(int64_t(targetPosition) - int64_t(fieldPosition));
        StorePointerValue(fieldPosition, uint32_t(offset), offset < 0 ? 0xFFFFFFFFu : 0u);
        record.fieldPosition = int32_t(fieldPosition);
        record.targetPosition = int32_t(targetPosition);
        // Taken before alignment padding, so sharing removes the padding along with the target.
        record.bufferSize = int32_t(m_Buffer.size());
    }
    else
    {
        StorePointerValue(fieldPosition, 0, 0);
        record.fieldPosition = record.targetPosition = record.bufferSize = kBlobNoPointerTarget;
    }
    m_BlockPending = hasTarget;
    top.cursor += int32_t(GetPointerSize());
}

void BlobWriteTransfer::ShareIdenticalData(const BlobPointerRecord& record, size_t alignment)
{
    if (!m_ShareData || record.fieldPosition == kBlobNoPointerTarget)
        return;
    size_t target = size_t(record.targetPosition);
    size_t keep = size_t(record.bufferSize);
    if (target >= m_Buffer.size())
        return;
    // Runs to the end of the buffer and so includes everything nested below the target.
    size_t length = m_Buffer.size() - target;
    if (alignment == 0)
        alignment = 1;
    const uint8_t* data = m_Buffer.data();
    // Only a range that survives the shrink below may be shared.
    for (size_t candidate = 0; candidate + length <= keep; candidate += alignment)
    {
        if (memcmp(data + candidate, data + target, length) != 0)
            continue;
        // With 4-byte slots, equal 12-byte arrays at 12 and 24 and the second slot at 4, candidate
        // 12 matches: the slot gets 12 - 4 = 8 and the buffer shrinks to 24.
        int32_t offset = int32_t(int64_t(candidate) - int64_t(record.fieldPosition));
        StorePointerValue(size_t(record.fieldPosition), uint32_t(offset), offset < 0 ? 0xFFFFFFFFu : 0u);
        m_Buffer.resize_uninitialized(keep);
        return;
    }
}
