/*
 * Keeps separate read and write positions over one byte buffer, either borrowed from the caller or
 * owned. The typed stores go through storeBuffer and the typed reads through Read into readBuffer,
 * so growth and bounds are decided in those two places. Values are raw memory copies in the
 * machine's byte order, so they must be read back in the order and sizes they were stored.
 */
#include "Runtime/Filters/Mesh/MemoryStream.h"

#include <cstring>
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const size_t kStreamAlignment = 16;
    const uint32_t kGrowth = 4096;
}

MemoryStream::MemoryStream(uint8_t* data, uint32_t length)
    : m_OwnsBuffer(data == nullptr), m_ReadPosition(0), m_WritePosition(0), m_Capacity(length), m_Buffer(data)
{
    if (m_OwnsBuffer)
    {
        m_Buffer = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemFile, length, kStreamAlignment));
        if (m_Buffer != nullptr && length > 0)
            memset(m_Buffer, 0, length);
    }
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, kMemFile);
}

void MemoryStream::readBuffer(void* buffer, uint32_t size) const
{
    // The sum is taken in 64 bits so that a large size cannot wrap past the test. After a refused
    // read a smaller one may still succeed.
    if (uint64_t(m_ReadPosition) + size > m_Capacity || m_Buffer == nullptr)
        return;
    memcpy(buffer, m_Buffer + m_ReadPosition, size);
    m_ReadPosition += size;
}

uint64_t MemoryStream::getBytesLeft() const
{
    // Bytes written so far when the stream was filled by writing; else the given buffer's rest.
    const uint32_t end = m_WritePosition > 0 ? m_WritePosition : m_Capacity;
    // With 10 bytes written into a capacity of 4096 and 4 read, this gives 6, although reads are
    // accepted up to 4096.
    return m_Buffer != nullptr && end > m_ReadPosition ? end - m_ReadPosition : 0;
}

template<class T>
T MemoryStream::Read() const
{
    // Starting from zero makes a refused read return 0, which the caller cannot tell from a stored
    // 0.
    T value = 0;
    readBuffer(&value, sizeof(T));
    return value;
}

uint8_t MemoryStream::readByte() const { return Read<uint8_t>(); }
uint16_t MemoryStream::readWord() const { return Read<uint16_t>(); }
uint32_t MemoryStream::readDword() const { return Read<uint32_t>(); }
float MemoryStream::readFloat() const { return Read<float>(); }
double MemoryStream::readDouble() const { return Read<double>(); }

PhysicsKit::Stream& MemoryStream::storeBuffer(const void* buffer, uint32_t size)
{
    // Reaching the capacity exactly also grows the buffer, so at least one byte stays unused after
    // a write.
    if (uint64_t(m_WritePosition) + size >= m_Capacity)
    {
        // Grown buffers are zeroed beyond what was written: reads are bounded by the capacity.
        const uint64_t growth = size <= kGrowth ? kGrowth : uint64_t(size) * 2;
        if (uint64_t(m_Capacity) + growth > 0xffffffffu)
            return *this;
        const uint32_t capacity = uint32_t(m_Capacity + growth);
        uint8_t* grown = static_cast<uint8_t*>(KESTO_MALLOC_ALIGNED(kMemFile, capacity, kStreamAlignment));
        if (grown == nullptr)
            return *this;
        if (m_WritePosition > 0)
            memcpy(grown, m_Buffer, m_WritePosition);
        memset(grown + m_WritePosition, 0, capacity - m_WritePosition);
        // A borrowed buffer is copied but not freed. From here on the stream owns its memory, and
        // later writes no longer reach the caller's buffer.
        if (m_OwnsBuffer && m_Buffer != nullptr)
            FreeWithLabel(m_Buffer, kMemFile);
        m_Buffer = grown;
        m_OwnsBuffer = true;
        m_Capacity = capacity;
    }
    if (size > 0)
        memcpy(m_Buffer + m_WritePosition, buffer, size);
    m_WritePosition += size;
    return *this;
}

PhysicsKit::Stream& MemoryStream::storeByte(uint8_t value) { return storeBuffer(&value, sizeof(value)); }
PhysicsKit::Stream& MemoryStream::storeWord(uint16_t value) { return storeBuffer(&value, sizeof(value)); }
PhysicsKit::Stream& MemoryStream::storeDword(uint32_t value) { return storeBuffer(&value, sizeof(value)); }
PhysicsKit::Stream& MemoryStream::storeFloat(float value) { return storeBuffer(&value, sizeof(value)); }
PhysicsKit::Stream& MemoryStream::storeDouble(double value) { return storeBuffer(&value, sizeof(value)); }
