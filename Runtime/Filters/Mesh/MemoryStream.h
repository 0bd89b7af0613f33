#pragma once

#include "Platform/PhysicsKit/Stream.h"

// A growable byte stream that cooked data is written into and read back from. Reads are
// bounded by the capacity: a read that does not fit leaves the destination and position alone.
class MemoryStream : public PhysicsKit::Stream
{
public:
    // With data: reads and writes that caller-owned buffer; without: owns length new bytes.
    MemoryStream(uint8_t* data, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    uint8_t readByte() const override;
    uint16_t readWord() const override;
    uint32_t readDword() const override;
    float readFloat() const override;
    double readDouble() const override;
    void readBuffer(void* buffer, uint32_t size) const override;
    Stream& storeByte(uint8_t value) override;
    Stream& storeWord(uint16_t value) override;
    Stream& storeDword(uint32_t value) override;
    Stream& storeFloat(float value) override;
    Stream& storeDouble(double value) override;
    Stream& storeBuffer(const void* buffer, uint32_t size) override;
    uint64_t getBytesLeft() const override;

    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetWritePosition() const { return m_WritePosition; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetBuffer() const { return m_Buffer; }

private:
    template<class T>
    T Read() const;

    bool m_OwnsBuffer;
    mutable uint32_t m_ReadPosition;
    uint32_t m_WritePosition;
    uint32_t m_Capacity;
    uint8_t* m_Buffer;
};
