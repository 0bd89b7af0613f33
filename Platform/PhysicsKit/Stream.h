#pragma once

#include <cstddef>
#include <cstdint>

namespace PhysicsKit
{
    // Bytes going into and out of the kit's cooking, little-endian.
    class Stream
    {
    public:
        virtual ~Stream() = default;
        virtual uint8_t readByte() const = 0;
        virtual uint16_t readWord() const = 0;
        virtual uint32_t readDword() const = 0;
        virtual float readFloat() const = 0;
        virtual double readDouble() const = 0;
        virtual void readBuffer(void* buffer, uint32_t size) const = 0;
        virtual Stream& storeByte(uint8_t value) = 0;
        virtual Stream& storeWord(uint16_t value) = 0;
        virtual Stream& storeDword(uint32_t value) = 0;
        virtual Stream& storeFloat(float value) = 0;
        virtual Stream& storeDouble(double value) = 0;
        virtual Stream& storeBuffer(const void* buffer, uint32_t size) = 0;
        // Bytes a reader may still take; readers check counts against it before they allocate.
        // Streams that cannot tell give the largest value.
        virtual uint64_t getBytesLeft() const { return UINT64_MAX; }
    };
}
