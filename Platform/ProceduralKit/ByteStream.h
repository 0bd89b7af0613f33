/*
 * Turns little-endian bytes into numbers and numbers back into bytes, with the same result on a
 * host of either byte order. On the reading side each typed read goes through Take, which does the
 * bounds check and moves the offset, so a failed read leaves both the offset and the caller's
 * variable as they were. On the writing side everything lands in one growing vector, which is
 * handed over at the end.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ProceduralPackage
{
    // Little-endian reads that never pass the end: a read that does not fit fails and moves nothing.
    class ByteReader
    {
    public:
        // The bytes are borrowed, not copied, so they must outlive the reader and any pointer got
        // from Take.
        ByteReader(const void* data, size_t size) : m_Data(static_cast<const uint8_t*>(data)), m_Size(size) {}

        size_t Remaining() const { return m_Size - m_Offset; }

        const uint8_t* Take(size_t bytes)
        {
            // Comparing with what is left avoids an m_Offset + bytes sum that could wrap round for
            // a huge request.
            if (bytes > Remaining())
                return nullptr;
            const uint8_t* p = m_Data + m_Offset;
            m_Offset += bytes;
            return p;
        }

        bool ReadU8(uint8_t& v)
        {
            const uint8_t* p = Take(1);
            if (p == nullptr)
                return false;
            v = p[0];
            return true;
        }

        bool ReadU16(uint16_t& v)
        {
            const uint8_t* p = Take(2);
            if (p == nullptr)
                return false;
            // The bytes 0x34 0x12 give 0x1234.
            v = uint16_t(p[0] | (p[1] << 8));
            return true;
        }

        bool ReadU32(uint32_t& v)
        {
            const uint8_t* p = Take(4);
            if (p == nullptr)
                return false;
            v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
            return true;
        }

        bool ReadFloat(float& v)
        {
            uint32_t bits = 0;
            if (!ReadU32(bits))
                return false;
            memcpy(&v, &bits, 4);
            return true;
        }

    private:
        const uint8_t* m_Data;
        size_t m_Size;
        size_t m_Offset = 0;
    };

    class ByteWriter
    {
    public:
        void WriteU8(uint8_t v) { m_Bytes.push_back(v); }
        void WriteU16(uint16_t v)
        {
            WriteU8(uint8_t(v));
            WriteU8(uint8_t(v >> 8));
        }
        void WriteU32(uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                WriteU8(uint8_t(v >> (8 * i)));
        }
        void WriteFloat(float v)
        {
            uint32_t bits;
            memcpy(&bits, &v, 4);
            WriteU32(bits);
        }
        void WriteBytes(const void* data, size_t size)
        {
            const uint8_t* p = static_cast<const uint8_t*>(data);
            m_Bytes.insert(m_Bytes.end(), p, p + size);
        }
        // Moving empties the writer, so a second call returns just what was written since the
        // first.
        std::vector<uint8_t> Take() { return std::move(m_Bytes); }

    private:
        std::vector<uint8_t> m_Bytes;
    };
}
