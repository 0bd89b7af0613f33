/*
 * Computes SHA-1 over a complete buffer in one call. Whole 64-byte blocks are hashed straight from
 * the input, then the remainder is padded in a local buffer and hashed last. The five state words
 * carry over from block to block, so the blocks must be processed in order.
 */
#include "Runtime/Misc/CacheSHA1.h"

#include <cstring>

namespace
{
// Valid for n from 1 to 31, as a shift by 32 is undefined; the calls here use 1, 5 and 30.
inline uint32_t Rotate(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void ProcessBlock(uint32_t h[5], const uint8_t* block)
{
    uint32_t w[80];
    // Bytes are joined big-endian by shifts, so the host's byte order does not matter.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16) | (uint32_t(block[4 * i + 2]) << 8) | block[4 * i + 3];
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20) { f = (b & c) | (~b & d); k = 0x5A827999; }
        else if (i < 40) { f = b ^ c ^ d; k = 0x6ED9EBA1; }
        else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8F1BBCDC; }
        else { f = b ^ c ^ d; k = 0xCA62C1D6; }
        uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = t;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e;
}
} // namespace

void SHA1Digest(const void* data, size_t length, uint8_t digest[20])
{
    uint32_t h[5] = { 0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0 };
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t full = length / 64;
    for (size_t i = 0; i < full; ++i)
        ProcessBlock(h, p + 64 * i);
    uint8_t tail[128] = {};
    size_t rest = length - full * 64;
    // Skipping the copy for an empty remainder lets data be null when length is 0.
    if (rest > 0)
        memcpy(tail, p + full * 64, rest);
    tail[rest] = 0x80;
    // The marker byte and the 8 length bytes must follow the remainder: 55 bytes still fit one
    // block (55 + 9 = 64), while 56 need two.
    size_t tailLength = rest + 1 + 8 <= 64 ? 64 : 128;
    uint64_t bits = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = uint8_t(bits >> (8 * i));
    for (size_t i = 0; i < tailLength; i += 64)
        ProcessBlock(h, tail + i);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[4 * i + j] = uint8_t(h[i] >> (24 - 8 * j));
}

EngineString SHA1HexDigest(const void* data, size_t length)
{
    uint8_t digest[20];
    SHA1Digest(data, length, digest);
    static const char kHex[] = "0123456789abcdef";
    EngineString out;
    for (uint8_t b : digest)
    {
        // High half first: the byte 0xA9 becomes "a9".
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}
