#pragma once

#include <cstdint>

// A 32-bit mask serialized as "BitField" (version 2) holding one UInt32 "m_Bits".
struct BitField
{
    uint32_t m_Bits = 0;

    BitField() = default;
    explicit BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.TransferWithTypeString(m_Bits, "m_Bits", "UInt32", 0x400001);
    }
};
