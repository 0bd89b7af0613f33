/*
 * Decodes UTF-8 one sequence at a time, checks each against the well-formedness rules and writes
 * one UTF-16 unit or a surrogate pair. Utf8ToUtf16Units is the core loop and reports how far it
 * got. ConvertUtf8ToUtf16 wraps it for a target with one unit per source byte, and
 * Utf8StringToUtf16Array sizes an array for that worst case and then trims it.
 */
#include "Runtime/Utilities/UTF8.h"

namespace
{
    // Trailing bytes after each lead byte (lead bytes above 0xF4 are rejected later).
    int TrailingBytes(uint8_t lead)
    {
        if (lead < 0xC0)
            return 0;
        if (lead < 0xE0)
            return 1;
        if (lead < 0xF0)
            return 2;
        if (lead < 0xF8)
            return 3;
        if (lead < 0xFC)
            return 4;
        return 5;
    }

    // Sum of the marker bits left in the accumulated value, indexed by trailing byte count. For C3
    // A9 the loop gives (0xC3 << 6) + 0xA9 = 0x3169, and subtracting 0x3080 leaves 0xE9. The last
    // two entries go unused, since IsLegalUtf8 refuses lengths 5 and 6.
    const uint32_t kOffsetsFromUtf8[6] = { 0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u };

    bool IsLegalUtf8(const uint8_t* source, int length)
    {
        const uint8_t* p = source + length;
        uint8_t a;
        // Checks run from the last byte back to the lead, each case falling into the next shorter
        // one.
        switch (length)
        {
        default: return false;
        case 4: if ((a = *--p) < 0x80 || a > 0xBF) return false; [[fallthrough]];
        case 3: if ((a = *--p) < 0x80 || a > 0xBF) return false; [[fallthrough]];
        case 2:
            if ((a = *--p) > 0xBF)
                return false;
            // The second byte's lower or upper limit depends on the lead: E0 and F0 exclude
            // overlong forms, ED excludes surrogates and F4 excludes values above U+10FFFF.
            switch (*source)
            {
            case 0xE0: if (a < 0xA0) return false; break;
            case 0xED: if (a > 0x9F) return false; break;
            case 0xF0: if (a < 0x90) return false; break;
            case 0xF4: if (a > 0x8F) return false; break;
            default: if (a < 0x80) return false; break;
            }
            [[fallthrough]];
        case 1:
            if (*source >= 0x80 && *source < 0xC2)
                return false;
        }
        return *source <= 0xF4;
    }
}

int Utf8ToUtf16Units(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart, uint16_t* targetEnd)
{
    int result = kUtf8ConversionOK;
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        int extra = TrailingBytes(*source);
        // Must come before IsLegalUtf8, which reads extra + 1 bytes and could otherwise pass
        // sourceEnd.
        if (extra >= sourceEnd - source)
        {
            result = kUtf8SourceExhausted;
            break;
        }
        if (!IsLegalUtf8(source, extra + 1))
        {
            result = kUtf8SourceIllegal;
            break;
        }
        if (target >= targetEnd)
        {
            result = kUtf8TargetExhausted;
            break;
        }
        const uint8_t* sequence = source;
        uint32_t ch = 0;
        for (int i = 0; i <= extra; ++i)
        {
            ch += *source++;
            if (i < extra)
                ch <<= 6;
        }
        ch -= kOffsetsFromUtf8[extra];
        if (ch < 0x10000)
            *target++ = (uint16_t)ch;
        else
        {
            if (target + 1 >= targetEnd)
            {
                // The sequence was already consumed, so step back to its lead byte; a pair is
                // never split.
                source = sequence;
                result = kUtf8TargetExhausted;
                break;
            }
            // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200,
            // give DE00.
            ch -= 0x10000;
            *target++ = (uint16_t)((ch >> 10) + 0xD800);
            *target++ = (uint16_t)((ch & 0x3FF) + 0xDC00);
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool ConvertUtf8ToUtf16(const char* utf8, size_t byteCount, uint16_t* target, size_t* unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* out = target;
    int result = Utf8ToUtf16Units(&source, source + byteCount, &out, target + byteCount);
    if (result == kUtf8SourceIllegal)
    {
        *unitCount = 0;
        return false;
    }
    *unitCount = size_t(out - target);
    return true;
}

bool Utf8StringToUtf16Array(const EngineString& text, dynamic_array<uint16_t>& out)
{
    out.resize_uninitialized(text.size());
    // A failed allocation leaves the old size in place, which this comparison detects.
    if (out.size() != text.size())
        return false;
    size_t units = 0;
    bool ok = ConvertUtf8ToUtf16(text.data(), text.size(), out.data(), &units);
    // Only shrinks, so it needs no memory; ill-formed text leaves the array empty.
    out.resize_uninitialized(units);
    return ok;
}
