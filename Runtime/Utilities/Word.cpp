/*
 * Small text helpers: ASCII case changes, prefix and suffix tests, comparisons, and conversions
 * between text and numbers or bytes. They depend on neither locale tables nor shared state, apart
 * from the C library's number routines, and the parsers stop at the first character they can't
 * use. Pointer arguments must be zero-terminated, except the byte output.
 */
#include "Runtime/Utilities/Word.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void ToLower(EngineString& out, const EngineString& text)
{
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = ToLowerChar(text[i]);
}

EngineString ToLower(const EngineString& text)
{
    EngineString result;
    ToLower(result, text);
    return result;
}

EngineString ToUpper(const EngineString& text)
{
    EngineString result(text);
    for (char& c : result)
        c = ToUpperChar(c);
    return result;
}

bool BeginsWith(const char* text, const char* prefix)
{
    // strncmp stops at the end of a shorter text, so "Ass" against "Assets" is simply unequal.
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool BeginsWith(const EngineString& text, const char* prefix)
{
    size_t length = strlen(prefix);
    return text.size() >= length && text.compare(0, length, prefix) == 0;
}

bool EndsWith(const EngineString& text, const char* suffix)
{
    size_t length = strlen(suffix);
    // The size test comes first because text.size() - length would wrap for a longer suffix.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Signed values put bytes above 127 before ASCII: 0xC4 is -60 and 0xE4 is -28, so the
        // first sorts lower.
        signed char ca = (signed char)ToLowerChar(*a);
        signed char cb = (signed char)ToLowerChar(*b);
        if (ca != cb)
            return ca - cb;
        // Both characters are equal here, so a zero means both texts ended together.
        if (ca == 0)
            return 0;
    }
}

int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        signed char ca = (signed char)*a;
        signed char cb = (signed char)*b;
        if (ca != cb)
            return ca - cb;
        if (ca == 0)
            return 0;
    }
}

EngineString IntToString(int value)
{
    // The longest result, "-2147483648", takes 11 characters and a terminator.
    char buffer[16];
    snprintf(buffer, sizeof(buffer), "%i", value);
    return EngineString(buffer);
}

int StringToInt(const char* text)
{
    errno = 0;
    long value = strtol(text, nullptr, 10);
    // Where long is wider than int, strtol can return values that the cast would not preserve.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

float SimpleStringToFloat(const char* text, int* consumedLength)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    // Digits accumulate in double and are narrowed to float once at the end. For "-12.5x" the
    // value goes 12, then 12 + 5 * 0.1 = 12.5, then -12.5, with 5 characters consumed.
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double scale = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p++ - '0') * scale;
            scale *= 0.1;
        }
    }
    if (negative)
        value = -value;
    // A sign or a dot counts as consumed even without digits, so "-" gives 0 with length 1.
    if (consumedLength)
        *consumedLength = int(p - text);
    return (float)value;
}

EngineString ConcatStrings(const EngineString& a, const EngineString& b)
{
    EngineString result;
    result.reserve(a.size() + b.size());
    result += a;
    result += b;
    return result;
}

static int HexNumeral(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

size_t HexStringToBytes(const char* text, size_t byteCount, void* bytes)
{
    unsigned char* out = static_cast<unsigned char*>(bytes);
    size_t i = 0;
    for (; i < byteCount; ++i)
    {
        // The high numeral is tested before the low one is read, so the terminator is never
        // passed. "c3D" yields 0xC3, then stops at the unpaired D and returns 1.
        char high = text[2 * i];
        if (high == 0)
            break;
        char low = text[2 * i + 1];
        if (low == 0)
            break;
        out[i] = (unsigned char)(HexNumeral(high) * 16 + HexNumeral(low));
    }
    return i;
}
