/*
 * Wraps a 32-bit mask that is built from an integer only explicitly but converts back implicitly,
 * so it works directly in bitwise expressions.
 */
#pragma once

#include <cstdint>

// A 32-bit layer mask, serialized as one "m_Bits".
struct BitField
{
    uint32_t m_Bits;

    BitField() : m_Bits(0) {}
    explicit BitField(uint32_t bits) : m_Bits(bits) {}
    operator uint32_t() const { return m_Bits; }

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeString(m_Bits, "m_Bits", "UInt32");
    }
};
