#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

// SHA-1 (FIPS 180-4) of bytes, written as 40 lower-case hex characters.
EngineString SHA1HexDigest(const void* data, size_t length);
void SHA1Digest(const void* data, size_t length, uint8_t digest[20]);
