/*
 * Hashes curve identities by path, class ID and attribute; scripts are told apart only by
 * operator==.
 */
#include "Runtime/Animation/AnimationBinder/CurveID.h"

uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (; *text != 0; ++text)
    {
        h = (h << 4) + uint32_t(int32_t(int8_t(*text)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

void CurveID::CalculateHash()
{
    hash = ElfHash(path) ^ uint32_t(classID) ^ ElfHash(attribute);
    // Empty texts with class ID 1 hash to 1, raised here to 2.
    if (hash < 2)
        hash = 2;
}
