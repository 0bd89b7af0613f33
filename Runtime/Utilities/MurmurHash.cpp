/*
 * Computes three non-cryptographic hashes that share one shape: mix whole words into the state,
 * fold in the leftover bytes, then scramble the result so that the last input bytes affect all of
 * it. Words are read with memcpy, so the key may start at any address, and in native byte order,
 * which is why results match the reference values only on little-endian machines. The functions
 * keep no state between calls.
 */
#include "Runtime/Utilities/MurmurHash.h"
#include <cstring>

uint64_t MurmurHash64A(const void* key, int length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ULL;
    const int r = 47;
    uint64_t h = seed ^ ((uint64_t)(int64_t)length * m);

    const unsigned char* data = static_cast<const unsigned char*>(key);
    int blocks = length / 8;
    for (int i = 0; i < blocks; ++i, data += 8)
    {
        uint64_t k;
        memcpy(&k, data, sizeof(k));
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    // Cases fall through to gather the 1 to 7 leftover bytes, lowest byte first. A length of 13
    // takes one 8-byte block and enters at case 5; a multiple of 8 skips the switch,
    // multiplication included.
    switch (length & 7)
    {
    case 7: h ^= uint64_t(data[6]) << 48; [[fallthrough]];
    case 6: h ^= uint64_t(data[5]) << 40; [[fallthrough]];
    case 5: h ^= uint64_t(data[4]) << 32; [[fallthrough]];
    case 4: h ^= uint64_t(data[3]) << 24; [[fallthrough]];
    case 3: h ^= uint64_t(data[2]) << 16; [[fallthrough]];
    case 2: h ^= uint64_t(data[1]) << 8; [[fallthrough]];
    case 1:
        h ^= uint64_t(data[0]);
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

namespace
{
    // The same step as the loop body of MurmurHash2. With k = 0 it still multiplies h by m, so
    // mixing in an empty tail changes the hash.
    inline void Mix(uint32_t& h, uint32_t k)
    {
        const uint32_t m = 0x5bd1e995;
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    }
}

uint32_t MurmurHash2A(const void* key, int length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    // Saved now because the loop below counts length down, and the full length is mixed in last.
    uint32_t l = (uint32_t)length;
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint32_t h = seed;

    while (length >= 4)
    {
        uint32_t k;
        memcpy(&k, data, sizeof(k));
        Mix(h, k);
        data += 4;
        length -= 4;
    }

    uint32_t t = 0;
    switch (length)
    {
    case 3: t ^= uint32_t(data[2]) << 16; [[fallthrough]];
    case 2: t ^= uint32_t(data[1]) << 8; [[fallthrough]];
    case 1: t ^= uint32_t(data[0]);
    }

    // Unlike in MurmurHash2, the tail goes through Mix even when no bytes are left over; dropping
    // that call would change the hash of keys whose length is a multiple of 4.
    Mix(h, t);
    Mix(h, l);

    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

uint32_t MurmurHash2(const void* key, int length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const int r = 24;
    uint32_t h = seed ^ uint32_t(length);
    const unsigned char* data = static_cast<const unsigned char*>(key);

    while (length >= 4)
    {
        uint32_t k;
        memcpy(&k, data, sizeof(k));
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        data += 4;
        length -= 4;
    }

    // The loop has left length at 0 to 3. The multiplication belongs to case 1, so it runs for
    // each non-empty tail and not for an empty one.
    switch (length)
    {
    case 3: h ^= uint32_t(data[2]) << 16; [[fallthrough]];
    case 2: h ^= uint32_t(data[1]) << 8; [[fallthrough]];
    case 1: h ^= uint32_t(data[0]); h *= m;
    }

    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}
