#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/dynamic_array.h"

// Values quantised to a few bits each and written one after another into a bit stream: value i
// takes the bits from stream bit i * m_BitSize, least significant first; stream bit p is bit
// p % 8 of byte p / 8. Three stored forms share the record: floats scaled over
// [m_Start, m_Start + m_Range], plain unsigned integers, and quaternions in 32 bits each.
//
// Every unpacking checks first that the data holds the items it is asked for (and that the bit
// size is at most 32); it returns false and writes nothing otherwise.
class PackedBitVector
{
public:
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    // Parentheses: braces would make a one-byte array holding the label.
    dynamic_array<uint8_t> m_Data = dynamic_array<uint8_t>(kMemGeometry);

    // Floats: groupCount groups of itemsPerGroup values, groupStride bytes apart. With
    // adjustBitSize the bit size grows by ceil(log2(range)) (nothing for a range of 0); it is
    // kept within 0 to 32.
    void PackFloats(const float* data, int itemsPerGroup, int groupStride, int groupCount, int bitSize, bool adjustBitSize);
    // Reads groupCount groups (-1: all of them) from value firstItem on.
    bool UnpackFloats(float* out, int itemsPerGroup, int groupStride, int firstItem, int groupCount) const;

    // Integers take the smallest bit size that holds the largest value.
    void PackInts(const uint32_t* values, size_t count);
    void PackInts16(const uint16_t* values, size_t count);
    bool UnpackInts(uint32_t* out) const;
    bool UnpackInts16(uint16_t* out) const;

    // 32 bits a quaternion: 3 for the largest component's index (plus 4 when it is negative),
    // 9 for the component after it, 10 for each of the other two.
    void PackQuaternions(const Quaternionf* quaternions, size_t count);
    bool UnpackQuaternions(Quaternionf* out) const;

    // The data holds count values of bitSize bits from value firstItem on.
    bool HoldsItems(uint64_t firstItem, uint64_t count, int bitSize) const;
    bool HoldsAllItems() const { return HoldsItems(0, m_NumItems, m_BitSize); }
    bool HoldsAllQuaternions() const { return HoldsItems(0, m_NumItems, 32); }

    void Clear();

    static const char* GetTypeString() { return "PackedBitVector"; }

    template<class TransferFunction>
    void TransferFloatForm(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        TransferBits(transfer);
    }
    template<class TransferFunction>
    void TransferIntForm(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        TransferBits(transfer);
    }
    template<class TransferFunction>
    void TransferQuaternionForm(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Align();
    }

private:
    template<class TransferFunction>
    void TransferBits(TransferFunction& transfer)
    {
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// The stored forms as fields: each transfers the record in its own layout.
struct PackedFloatVector : PackedBitVector
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferFloatForm(transfer); }
};

struct PackedIntVector : PackedBitVector
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferIntForm(transfer); }
};

struct PackedQuaternionVector : PackedBitVector
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { TransferQuaternionForm(transfer); }
};
