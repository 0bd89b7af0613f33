#pragma once

#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

// A 128-bit identifier held as four 32-bit words.
struct KestoGUID
{
    uint32_t data[4] = { 0, 0, 0, 0 };

    bool IsValid() const { return (data[0] | data[1] | data[2] | data[3]) != 0; }
    bool operator==(const KestoGUID& o) const
    {
        return data[0] == o.data[0] && data[1] == o.data[1] && data[2] == o.data[2] && data[3] == o.data[3];
    }
    bool operator!=(const KestoGUID& o) const { return !(*this == o); }
};

// Fills 16 bytes with a fresh random (version 4) UUID.
void GenerateGUID(void* bytes16);
KestoGUID GenerateGUID();

// 32 lowercase hexadecimal characters: each word in order, least significant numeral first.
EngineString GUIDToString(const KestoGUID& guid);
