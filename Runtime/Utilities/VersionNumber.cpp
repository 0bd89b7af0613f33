/*
 * Reads a version text from left to right and packs it into decimal nibbles with the release type
 * between patch and build. Higher fields sit in higher bits, so plain integer comparison orders
 * versions.
 */
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
    int Numeral(char c) { return c - '0'; }
    bool IsNumeral(char c) { return c >= '0' && c <= '9'; }
    // The double modulo keeps negative values within 0 to 9: -2 becomes 8, so no field spills into
    // its neighbour.
    uint32_t Nibble(int value) { return uint32_t(((value % 10) + 10) % 10); }

    // The values rise from d through a and b to f, which fixes their order within one patch.
    int ReleaseType(char letter)
    {
        switch (letter)
        {
        case 'd': case 'D': return 1;
        case 'a': case 'A': return 2;
        case 'b': case 'B': return 3;
        case 'f': case 'F': case 'r': case 'R': return 4;
        default: return 0;
        }
    }
}

uint32_t ParseVersionNumber(const char* text)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    const char* p = text;
    int major = Numeral(*p++);
    if (IsNumeral(*p))
        major = major * 10 + Numeral(*p++);

    int minorAndPatch[2] = { 0, 0 };
    for (int& value : minorAndPatch)
    {
        if (*p != '.')
            break;
        ++p;
        if (*p == 0)
            break;
        value = Numeral(*p++);
    }

    // A text without a letter ranks as type 4, the same as 'f', with build 0.
    int type = 4;
    int build = 0;
    if (*p != 0)
    {
        type = ReleaseType(*p++);
        for (int i = 0; i < 3 && *p != 0; ++i)
            build = build * 10 + Numeral(*p++);
    }

    return Nibble(major / 10) << 28 | Nibble(major) << 24 | Nibble(minorAndPatch[0]) << 20
        | Nibble(minorAndPatch[1]) << 16 | uint32_t(type) << 13 | Nibble(build / 100) << 8
        | Nibble(build / 10) << 4 | Nibble(build);
}
