#pragma once

#include <cstdint>

// Packs a version text such as "3.5.7f6" into a number that compares in version order:
// major (two numerals), minor, patch, release type (bits 13-15) and a three-numeral build.
// "3.5.7f6" gives 0x03578006 and "4.2" gives 0x04208000.
uint32_t ParseVersionNumber(const char* text);
