#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NetworkKit
{
// An IPv4 address (network byte order) with its port (host order).
struct SystemAddress
{
    uint32_t binaryAddress = 0;
    uint16_t port = 0;

    bool IsAssigned() const { return binaryAddress != 0 || port != 0; }
    bool operator==(const SystemAddress& o) const { return binaryAddress == o.binaryAddress && port == o.port; }
    bool operator!=(const SystemAddress& o) const { return !(*this == o); }
    // "a.b.c.d" or "a.b.c.d|port".
    std::string ToString(bool withPort = true) const;
    // Dotted IPv4 text only; names are not resolved here.
    static bool FromDotted(const char* text, uint16_t port, SystemAddress& out);
};

const SystemAddress kUnassignedAddress = {};

// Longest string a stream accepts, in characters.
const uint32_t kMaxStringLength = 4096;

// Bits written most significant first; multi-byte values in network order. Every read is
// bounded by the bits present and answers false, leaving the value alone, when they run short.
class BitStream
{
public:
    BitStream() {}
    BitStream(const uint8_t* data, size_t bytes) : m_Data(data, data + bytes), m_WriteBit(bytes * 8) {}

    void Reset() { m_Data.clear(); m_WriteBit = 0; m_ReadBit = 0; }
    void ResetReadPointer() { m_ReadBit = 0; }

    const uint8_t* GetData() const { return m_Data.data(); }
    size_t GetNumberOfBytesUsed() const { return (m_WriteBit + 7) / 8; }
    size_t GetNumberOfBitsUsed() const { return m_WriteBit; }
    size_t GetNumberOfUnreadBits() const { return m_WriteBit - m_ReadBit; }
    size_t GetReadOffset() const { return m_ReadBit; }
    void SetReadOffset(size_t bit) { m_ReadBit = bit <= m_WriteBit ? bit : m_WriteBit; }
    bool IgnoreBits(size_t bits);

    void WriteBit(bool value);
    // The n low bits of value, most significant first (n <= 32).
    void WriteBits(uint32_t value, int n);
    // The n low bits of value as a packed field: whole bytes lowest first, then the rest.
    void WritePacked(uint32_t value, int n);
    void WriteUInt8(uint8_t value) { WriteBits(value, 8); }
    void WriteUInt16(uint16_t value) { WriteBits(value, 16); }
    void WriteUInt32(uint32_t value) { WriteBits(value, 32); }
    void WriteInt32(int32_t value) { WriteBits(uint32_t(value), 32); }
    void WriteUInt64(uint64_t value);
    void WriteFloat(float value);
    void WriteBytes(const void* bytes, size_t count);
    void WriteAddress(const SystemAddress& address);
    // A length (16 bits) and the bytes, cut at maxLength.
    void WriteString(const std::string& text, uint32_t maxLength = kMaxStringLength);
    // Appends the unread bits of another stream.
    void WriteStreamBits(const BitStream& from, size_t bits);

    bool ReadBit(bool& value);
    bool ReadBits(uint32_t& value, int n);
    bool ReadPacked(uint32_t& value, int n);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadFloat(float& value);
    bool ReadBytes(void* bytes, size_t count);
    bool ReadAddress(SystemAddress& address);
    // Fails on a length above maxLength or beyond the bits present.
    bool ReadString(std::string& text, uint32_t maxLength = kMaxStringLength);

private:
    std::vector<uint8_t> m_Data;
    size_t m_WriteBit = 0;
    size_t m_ReadBit = 0;
};
} // namespace NetworkKit
