/*
 * Packs values into a byte buffer bit by bit, filling each byte from its highest bit down, and
 * converts IPv4 addresses to and from text. m_WriteBit and m_ReadBit are separate positions
 * counted in bits: writes append at the first, and reads advance the second up to it. Nothing in
 * the data marks types or widths, so a reader must ask for the same ones in the writer's order. A
 * read that lacks data returns false.
 */
#include "Platform/NetworkKit/BitStream.h"

#include <arpa/inet.h>
#include <cstring>

namespace NetworkKit
{
std::string SystemAddress::ToString(bool withPort) const
{
    char text[INET_ADDRSTRLEN] = {};
    in_addr address;
    address.s_addr = binaryAddress;
    inet_ntop(AF_INET, &address, text, sizeof(text));
    std::string result = text;
    if (withPort)
        result += "|" + std::to_string(port);
    return result;
}

// Leaves out untouched when the text is null or no valid dotted address.
bool SystemAddress::FromDotted(const char* text, uint16_t portValue, SystemAddress& out)
{
    in_addr address;
    if (text == nullptr || inet_pton(AF_INET, text, &address) != 1)
        return false;
    out.binaryAddress = address.s_addr;
    out.port = portValue;
    return true;
}

void BitStream::WriteBit(bool value)
{
    if (m_WriteBit / 8 >= m_Data.size())
        m_Data.push_back(0);
    // New bytes start as zero, so only 1 bits need setting. The third bit of a byte has the mask
    // 0x80 >> 2 = 0x20.
    if (value)
        m_Data[m_WriteBit / 8] |= uint8_t(0x80u >> (m_WriteBit % 8));
    ++m_WriteBit;
}

// Sends the highest of the n bits first: 5 in 4 bits goes out as 0101. n may be at most 32, the
// width of value.
void BitStream::WriteBits(uint32_t value, int n)
{
    for (int i = n - 1; i >= 0; --i)
        WriteBit((value >> i) & 1u);
}

// Sends the low byte first and the remaining high bits last: 0x1234 in 13 bits goes out as 0x34 in
// 8 bits, then 0x12 in 5. Only ReadPacked with the same n restores it.
void BitStream::WritePacked(uint32_t value, int n)
{
    int byte = 0;
    for (; n >= 8; n -= 8, ++byte)
        WriteBits((value >> (byte * 8)) & 0xFFu, 8);
    if (n > 0)
        WriteBits((value >> (byte * 8)) & ((1u << n) - 1u), n);
}

void BitStream::WriteUInt64(uint64_t value)
{
    WriteUInt32(uint32_t(value >> 32));
    WriteUInt32(uint32_t(value));
}

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof(bits));
    WriteUInt32(bits);
}

void BitStream::WriteBytes(const void* bytes, size_t count)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    if (m_WriteBit % 8 == 0)
    {
        // Trims the buffer to the bytes in use, so the insert lands exactly at the write position.
        m_Data.resize(m_WriteBit / 8);
        m_Data.insert(m_Data.end(), p, p + count);
        m_WriteBit += count * 8;
        return;
    }
    for (size_t i = 0; i < count; ++i)
        WriteBits(p[i], 8);
}

void BitStream::WriteAddress(const SystemAddress& address)
{
    // Reads the octets in memory order, which is network order, and sends them inverted: 10 goes
    // out as 245. ReadAddress inverts them back.
    const uint8_t* octets = reinterpret_cast<const uint8_t*>(&address.binaryAddress);
    for (int i = 0; i < 4; ++i)
        WriteUInt8(uint8_t(~octets[i]));
    WriteUInt16(address.port);
}

void BitStream::WriteString(const std::string& text, uint32_t maxLength)
{
    // Longer text is cut to maxLength bytes, which must fit the 16-bit count in front.
    const uint32_t length = text.size() < maxLength ? uint32_t(text.size()) : maxLength;
    WriteUInt16(uint16_t(length));
    WriteBytes(text.data(), length);
}

// Copies from the other stream's read position without moving it, and at most its unread bits.
void BitStream::WriteStreamBits(const BitStream& from, size_t bits)
{
    size_t start = from.m_ReadBit;
    if (bits > from.m_WriteBit - start)
        bits = from.m_WriteBit - start;
    for (size_t i = 0; i < bits; ++i)
    {
        const size_t bit = start + i;
        WriteBit((from.m_Data[bit / 8] >> (7 - bit % 8)) & 1u);
    }
}

bool BitStream::IgnoreBits(size_t bits)
{
    if (bits > GetNumberOfUnreadBits())
        return false;
    m_ReadBit += bits;
    return true;
}

bool BitStream::ReadBit(bool& value)
{
    if (m_ReadBit >= m_WriteBit)
        return false;
    value = (m_Data[m_ReadBit / 8] >> (7 - m_ReadBit % 8)) & 1u;
    ++m_ReadBit;
    return true;
}

bool BitStream::ReadBits(uint32_t& value, int n)
{
    // Checked up front, so a failed read consumes nothing and leaves value alone.
    if (n < 0 || n > 32 || size_t(n) > GetNumberOfUnreadBits())
        return false;
    uint32_t result = 0;
    for (int i = 0; i < n; ++i)
    {
        bool bit = false;
        ReadBit(bit);
        result = (result << 1) | (bit ? 1u : 0u);
    }
    value = result;
    return true;
}

bool BitStream::ReadPacked(uint32_t& value, int n)
{
    if (n < 0 || n > 32 || size_t(n) > GetNumberOfUnreadBits())
        return false;
    uint32_t result = 0;
    int byte = 0;
    uint32_t part = 0;
    for (; n >= 8; n -= 8, ++byte)
    {
        ReadBits(part, 8);
        // Reverses WritePacked: 0x34, then 0x12 shifted by 8, give 0x1234.
        result |= part << (byte * 8);
    }
    if (n > 0)
    {
        ReadBits(part, n);
        result |= part << (byte * 8);
    }
    value = result;
    return true;
}

bool BitStream::ReadUInt8(uint8_t& value)
{
    uint32_t v;
    if (!ReadBits(v, 8))
        return false;
    value = uint8_t(v);
    return true;
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint32_t v;
    if (!ReadBits(v, 16))
        return false;
    value = uint16_t(v);
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    return ReadBits(value, 32);
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t v;
    if (!ReadBits(v, 32))
        return false;
    value = int32_t(v);
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    // Checked for both halves together, so a failure cannot consume just the high one.
    if (GetNumberOfUnreadBits() < 64)
        return false;
    uint32_t high, low;
    ReadUInt32(high);
    ReadUInt32(low);
    value = (uint64_t(high) << 32) | low;
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadUInt32(bits))
        return false;
    memcpy(&value, &bits, sizeof(value));
    return true;
}

bool BitStream::ReadBytes(void* bytes, size_t count)
{
    // Divides the unread bits instead of multiplying count, which could overflow.
    if (count > GetNumberOfUnreadBits() / 8)
        return false;
    if (count == 0)
        return true;
    uint8_t* p = static_cast<uint8_t*>(bytes);
    if (m_ReadBit % 8 == 0)
    {
        memcpy(p, m_Data.data() + m_ReadBit / 8, count);
        m_ReadBit += count * 8;
        return true;
    }
    for (size_t i = 0; i < count; ++i)
        ReadUInt8(p[i]);
    return true;
}

bool BitStream::ReadAddress(SystemAddress& address)
{
    // Four octets and a 16-bit port make 48 bits.
    if (GetNumberOfUnreadBits() < 48)
        return false;
    uint8_t octets[4];
    for (uint8_t& octet : octets)
    {
        ReadUInt8(octet);
        octet = uint8_t(~octet);
    }
    memcpy(&address.binaryAddress, octets, 4);
    return ReadUInt16(address.port);
}

bool BitStream::ReadString(std::string& text, uint32_t maxLength)
{
    const size_t start = m_ReadBit;
    uint16_t length;
    if (!ReadUInt16(length) || length > maxLength || length > GetNumberOfUnreadBits() / 8)
    {
        // The count may have been read already; going back lets the caller retry, for example with
        // a larger maxLength.
        m_ReadBit = start;
        return false;
    }
    // Allocated only once the count is known to be covered by unread data, so ReadBytes cannot
    // fail here.
    std::string result(length, '\0');
    ReadBytes(result.data(), length);
    text.swap(result);
    return true;
}
} // namespace NetworkKit
