#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

enum Utf8ConversionResult : int
{
    kUtf8ConversionOK = 0,
    kUtf8SourceExhausted = 1, // the source ends inside a sequence
    kUtf8TargetExhausted = 2, // no room for the next unit(s)
    kUtf8SourceIllegal = 3,   // an ill-formed sequence
};

// Converts well-formed UTF-8 to UTF-16. Both positions advance past what was converted; on
// results 1 to 3 the source position is at the start of the sequence that was not converted.
int Utf8ToUtf16Units(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart, uint16_t* targetEnd);

// Converts into target, which holds as many units as there are bytes. An ill-formed sequence gives
// false and 0 units; otherwise true and the units written (a sequence cut off at the end is dropped).
bool ConvertUtf8ToUtf16(const char* utf8, size_t byteCount, uint16_t* target, size_t* unitCount);

bool Utf8StringToUtf16Array(const EngineString& text, dynamic_array<uint16_t>& out);
