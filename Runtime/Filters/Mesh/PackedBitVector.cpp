/*
 * Packs floats, integers and quaternions into a byte stream at a chosen number of bits per item,
 * and unpacks them again. Each pack method works out a width, sets the item count, resizes the
 * bytes to zero and then writes items back to back through WriteBits. The unpack methods first
 * check that the stored bytes cover the items asked for, returning false with the output untouched
 * if not, and then read with the same widths and order. The stream carries no type tag, so data
 * must be unpacked by the counterpart of the method that packed it.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // Writes value's low bitCount bits at stream bit position, least significant first.
    void WriteBits(uint8_t* data, uint64_t position, uint32_t value, int bitCount)
    {
        // Each pass fills what is left of one byte. Five bits 10110 at position 6 put 10 in the
        // top two bits of that byte, then 101 in the low three of the next. Bits are ORed in, so
        // the target must already be zero.
        for (int written = 0; written < bitCount;)
        {
            const int bit = int(position & 7);
            const int take = std::min(8 - bit, bitCount - written);
            const uint32_t mask = (1u << take) - 1u;
            data[position >> 3] |= uint8_t(((value >> written) & mask) << bit);
            written += take;
            position += uint64_t(take);
        }
    }

    // Mirrors WriteBits, with no bounds check of its own: callers must first make sure that the
    // bits exist. A bitCount of 0 returns 0 without touching data.
    uint32_t ReadBits(const uint8_t* data, uint64_t position, int bitCount)
    {
        uint32_t value = 0;
        for (int read = 0; read < bitCount;)
        {
            const int bit = int(position & 7);
            const int take = std::min(8 - bit, bitCount - read);
            const uint32_t mask = (1u << take) - 1u;
            value |= ((uint32_t(data[position >> 3]) >> bit) & mask) << read;
            read += take;
            position += uint64_t(take);
        }
        return value;
    }

    uint32_t MaxValue(int bitCount)
    {
        // Shifting a 32-bit value by 32 is undefined, so the full width is a separate case.
        return bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1u;
    }

    // The smallest bit count that holds value (32 for the largest).
    int BitsToHold(uint32_t value)
    {
        int bits = 0;
        // The widening to 64 bits keeps the shift well defined. 5 needs 3 bits, and 0 needs none.
        while (bits < 32 && (uint64_t(value) >> bits) != 0)
            ++bits;
        return bits;
    }

    // One width, set by the largest value, serves the whole array: 3, 9 and 4 take 4 bits each, so
    // 12 bits in 2 bytes. An array of zeros gets width 0 and no bytes, yet keeps its item count.
    template<class T>
    void PackIntegers(PackedBitVector& vector, const T* values, size_t count)
    {
        uint32_t largest = 0;
        for (size_t i = 0; i < count; ++i)
            largest = std::max<uint32_t>(largest, values[i]);
        const int bits = count != 0 ? BitsToHold(largest) : 0;
        vector.m_NumItems = uint32_t(count);
        vector.m_BitSize = uint8_t(bits);
        vector.m_Data.clear();
        vector.m_Data.resize_initialized(size_t((uint64_t(count) * uint64_t(bits) + 7) / 8), 0);
        // If the storage came out too short, the vector is emptied, so that no write passes its
        // end and no count is left without data.
        if (vector.m_Data.size() * 8 < uint64_t(count) * uint64_t(bits))
        {
            vector.Clear();
            return;
        }
        for (size_t i = 0; i < count; ++i)
            WriteBits(vector.m_Data.data(), uint64_t(i) * uint64_t(bits), uint32_t(values[i]), bits);
    }
}

void PackedBitVector::Clear()
{
    m_NumItems = 0;
    m_Range = 0.0f;
    m_Start = 0.0f;
    m_BitSize = 0;
    m_Data.clear_dealloc();
}

// True if the item range lies within both the item count and the stored bytes. The width is tested
// first, as the bit readers work on 32-bit values.
bool PackedBitVector::HoldsItems(uint64_t firstItem, uint64_t count, int bitSize) const
{
    if (bitSize < 0 || bitSize > 32)
        return false;
    const uint64_t endBit = (firstItem + count) * uint64_t(bitSize);
    return firstItem + count <= m_NumItems && endBit <= uint64_t(m_Data.size()) * 8;
}

void PackedBitVector::PackFloats(const float* data, int itemsPerGroup, int groupStride, int groupCount, int bitSize, bool adjustBitSize)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    auto value = [&](int group, int item) {
        float v;
        // groupStride is in bytes, so floats can sit inside larger records; memcpy avoids any
        // alignment demand.
        memcpy(&v, bytes + ptrdiff_t(group) * groupStride + ptrdiff_t(item) * ptrdiff_t(sizeof(float)), sizeof(float));
        return v;
    };
    float start = std::numeric_limits<float>::infinity(), end = -std::numeric_limits<float>::infinity();
    for (int g = 0; g < groupCount; ++g)
        for (int i = 0; i < itemsPerGroup; ++i)
        {
            const float v = value(g, i);
            // Comparisons with NaN are false, so NaN inputs don't affect the range.
            start = v < start ? v : start;
            end = v > end ? v : end;
        }
    m_Range = end - start;
    m_Start = start;
    // A range of 0 (or none at all) adds nothing; the size stays within 0 to 32 bits.
    if (adjustBitSize && m_Range > 0.0f && std::isfinite(m_Range))
        bitSize += int(std::ceil(std::log2(m_Range)));
    bitSize = std::clamp(bitSize, 0, 32);

    const uint64_t count = groupCount > 0 && itemsPerGroup > 0 ? uint64_t(groupCount) * uint64_t(itemsPerGroup) : 0;
    m_NumItems = uint32_t(count);
    m_BitSize = uint8_t(bitSize);
    m_Data.clear();
    m_Data.resize_initialized(size_t((count * uint64_t(bitSize) + 7) / 8), 0);
    if (uint64_t(m_Data.size()) * 8 < count * uint64_t(bitSize))
    {
        Clear();
        return;
    }

    const float scale = 1.0f / m_Range;
    const float steps = float(MaxValue(bitSize));
    const double largest = double(MaxValue(bitSize));
    uint64_t position = 0;
    for (int g = 0; g < groupCount; ++g)
        for (int i = 0; i < itemsPerGroup; ++i, position += uint64_t(bitSize))
        {
            // With equal values the range is 0 and this is 0 times infinity, a NaN, which the
            // clamp below turns into 0.
            float x = (value(g, i) - m_Start) * scale;
            x = x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f; // a NaN lands on 0
            // From 25 bits on float(2^n - 1) rounds up to 2^n: the product is kept in range.
            const double q = std::min(double(x * steps), largest);
            // The cast rounds down: with start 0, range 10 and 8 bits, 5 becomes 127.5, stored as
            // 127 and read back as about 4.98.
            WriteBits(m_Data.data(), position, uint32_t(q), bitSize);
        }
}

bool PackedBitVector::UnpackFloats(float* out, int itemsPerGroup, int groupStride, int firstItem, int groupCount) const
{
    if (itemsPerGroup <= 0 || firstItem < 0)
        return false;
    // -1 asks for whole groups only: 10 items in groups of 3 give 3 groups.
    if (groupCount == -1)
        groupCount = int(m_NumItems / uint32_t(itemsPerGroup));
    if (groupCount < 0 || !HoldsItems(uint64_t(firstItem), uint64_t(groupCount) * uint64_t(itemsPerGroup), m_BitSize))
        return false;
    const int bits = m_BitSize;
    const float divisor = (1.0f / m_Range) * float(MaxValue(bits));
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out);
    uint64_t position = uint64_t(firstItem) * uint64_t(bits);
    for (int g = 0; g < groupCount; ++g)
        for (int i = 0; i < itemsPerGroup; ++i, position += uint64_t(bits))
        {
            const uint32_t q = ReadBits(m_Data.data(), position, bits);
            // Without bits every value is the start.
            const float v = bits == 0 ? m_Start : float(q) / divisor + m_Start;
            memcpy(bytes + ptrdiff_t(g) * groupStride + ptrdiff_t(i) * ptrdiff_t(sizeof(float)), &v, sizeof(float));
        }
    return true;
}

void PackedBitVector::PackInts(const uint32_t* values, size_t count)
{
    PackIntegers(*this, values, count);
}

void PackedBitVector::PackInts16(const uint16_t* values, size_t count)
{
    PackIntegers(*this, values, count);
}

bool PackedBitVector::UnpackInts(uint32_t* out) const
{
    if (!HoldsAllItems())
        return false;
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = ReadBits(m_Data.data(), uint64_t(i) * m_BitSize, m_BitSize);
    return true;
}

bool PackedBitVector::UnpackInts16(uint16_t* out) const
{
    if (!HoldsAllItems())
        return false;
    for (uint32_t i = 0; i < m_NumItems; ++i)
        out[i] = uint16_t(ReadBits(m_Data.data(), uint64_t(i) * m_BitSize, m_BitSize));
    return true;
}

// Each quaternion takes 32 bits: 3 for the index and sign of its largest component, then 9, 10 and
// 10 for the others. The largest is rebuilt from unit length, so inputs must be normalized.
// m_BitSize stays 0 because the layout is fixed.
void PackedBitVector::PackQuaternions(const Quaternionf* quaternions, size_t count)
{
    m_NumItems = uint32_t(count);
    m_BitSize = 0;
    m_Range = 0.0f;
    m_Start = 0.0f;
    m_Data.clear();
    m_Data.resize_initialized(count * 4, 0);
    if (m_Data.size() != count * 4)
    {
        Clear();
        return;
    }
    uint64_t position = 0;
    for (size_t n = 0; n < count; ++n)
    {
        const Quaternionf& q = quaternions[n];
        int largest = 0;
        for (int c = 1; c < 4; ++c)
            if (std::fabs(q[c]) > std::fabs(q[largest]))
                largest = c;
        const uint32_t flag = q[largest] < 0.0f ? 4u : 0u;
        WriteBits(m_Data.data(), position, uint32_t(largest) | flag, 3);
        position += 3;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            // The component after the largest, wrapping from 3 to 0, gets the 9 bits;
            // UnpackQuaternions must use the same rule.
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            float x = (q[c] + 1.0f) * 0.5f;
            x = x >= 0.0f ? (x <= 1.0f ? x : 1.0f) : 0.0f;
            WriteBits(m_Data.data(), position, uint32_t(x * float(MaxValue(bits))), bits);
            position += uint64_t(bits);
        }
    }
}

bool PackedBitVector::UnpackQuaternions(Quaternionf* out) const
{
    if (!HoldsAllQuaternions())
        return false;
    uint64_t position = 0;
    for (uint32_t n = 0; n < m_NumItems; ++n)
    {
        const uint32_t head = ReadBits(m_Data.data(), position, 3);
        position += 3;
        const int largest = int(head & 3);
        Quaternionf q(0, 0, 0, 0);
        double sum = 0.0;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int bits = c == (largest + 1) % 4 ? 9 : 10;
            const uint32_t value = ReadBits(m_Data.data(), position, bits);
            position += uint64_t(bits);
            // Maps 0 to the maximum back onto -1 to 1. A packed 0 in 10 bits is stored as 511 and
            // returns as about -0.001.
            q[c] = float(double(value) / (double(float(MaxValue(bits))) * 0.5) - 1.0);
            sum += double(q[c]) * double(q[c]);
        }
        // Three stored components can square to a little over 1: the largest is then 0.
        const float rest = float(std::sqrt(std::max(0.0, 1.0 - sum)));
        q[largest] = (head & 4) != 0 ? -rest : rest;
        out[n] = q;
    }
    return true;
}
