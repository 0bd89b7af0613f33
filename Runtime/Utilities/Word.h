#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

// ASCII-only case helpers: only A to Z and a to z change.
inline char ToLowerChar(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
inline char ToUpperChar(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }

void ToLower(EngineString& out, const EngineString& text);
EngineString ToLower(const EngineString& text);
EngineString ToUpper(const EngineString& text);

// The first strlen(prefix) characters of text equal prefix.
bool BeginsWith(const char* text, const char* prefix);
bool BeginsWith(const EngineString& text, const char* prefix);
bool EndsWith(const EngineString& text, const char* suffix);

// Byte comparison with A to Z folded to lower case; the difference of the first differing
// (folded) characters as signed chars, 0 when equal.
int StrICmp(const char* a, const char* b);
inline int StrICmp(const EngineString& a, const EngineString& b) { return StrICmp(a.c_str(), b.c_str()); }
// The same without folding.
int StrCmp(const char* a, const char* b);

EngineString IntToString(int value);
// Standard decimal conversion: leading white space and a sign, stops at the first non-numeral;
// values beyond the int range saturate.
int StringToInt(const char* text);
inline int StringToInt(const EngineString& text) { return StringToInt(text.c_str()); }

// "[+-]digits[.digits]" without exponent; consumedLength (may be null) receives the characters used.
float SimpleStringToFloat(const char* text, int* consumedLength);

EngineString ConcatStrings(const EngineString& a, const EngineString& b);

// Decodes up to byteCount pairs of hexadecimal numerals, high numeral first. Decoding stops at the
// end of the text (an unpaired last numeral is not used); returns the number of bytes written.
// Characters that are not hexadecimal count as 0.
size_t HexStringToBytes(const char* text, size_t byteCount, void* bytes);
