#pragma once

#include <cstddef>
#include <cstdint>

// The published MurmurHash2 variants, bit-exact on little-endian machines.
uint64_t MurmurHash64A(const void* key, int length, uint64_t seed);
// Incremental MurmurHash2A: the length is mixed in at the end.
uint32_t MurmurHash2A(const void* key, int length, uint32_t seed);
// The plain 32-bit MurmurHash2.
uint32_t MurmurHash2(const void* key, int length, uint32_t seed);
