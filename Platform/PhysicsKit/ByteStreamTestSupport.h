/*
 * Writing and reading share one vector but not a position: stores append at the end, while reads
 * move their own cursor from the front, so values come back in the order they were stored. Numbers
 * are copied in the machine's own byte order.
 */
#pragma once

// A kit stream over bytes in a vector, for the tests and benchmarks: reads past the end give zeros
// and leave buffers alone, and it answers how many bytes are left.
#include "Platform/PhysicsKit/Stream.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace PhysicsKit
{
    class ByteVectorStream : public Stream
    {
    public:
        std::vector<uint8_t> bytes;
        // Mutable because the read methods are const yet must advance it.
        mutable size_t at = 0;

        uint8_t readByte() const override { return Read<uint8_t>(); }
        uint16_t readWord() const override { return Read<uint16_t>(); }
        uint32_t readDword() const override { return Read<uint32_t>(); }
        float readFloat() const override { return Read<float>(); }
        double readDouble() const override { return Read<double>(); }
        void readBuffer(void* buffer, uint32_t size) const override
        {
            // All or nothing: with 3 bytes left, readDword gives 0 and the cursor stays, so a
            // readByte after it still succeeds.
            if (at + size > bytes.size())
                return;
            memcpy(buffer, bytes.data() + at, size);
            at += size;
        }
        Stream& storeByte(uint8_t v) override { return storeBuffer(&v, 1); }
        Stream& storeWord(uint16_t v) override { return storeBuffer(&v, 2); }
        Stream& storeDword(uint32_t v) override { return storeBuffer(&v, 4); }
        Stream& storeFloat(float v) override { return storeBuffer(&v, 4); }
        Stream& storeDouble(double v) override { return storeBuffer(&v, 8); }
        Stream& storeBuffer(const void* buffer, uint32_t size) override
        {
            const uint8_t* b = static_cast<const uint8_t*>(buffer);
            bytes.insert(bytes.end(), b, b + size);
            return *this;
        }
        uint64_t getBytesLeft() const override { return bytes.size() - at; }

    private:
        template <class T>
        T Read() const
        {
            // This zero is what a read past the end returns.
            T value = 0;
            readBuffer(&value, sizeof(T));
            return value;
        }
    };
}
