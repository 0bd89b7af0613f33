#pragma once

#include <cstdint>
#include <cstring>
#include "Runtime/Graphics/Blitter/Blitter.h"

// The channel rules shared by the plans and the hand-written converters, and pixel loads and
// stores that need no alignment.

// A channel moved from one mask to another, aligned on the most significant bit.
constexpr BlitChannel MaskRuleChannel(uint32_t srcMask, uint32_t dstMask)
{
    if (srcMask == 0 || dstMask == 0)
        return BlitChannel { 0, 0, 0 };
    const int d = TopBit(dstMask) - TopBit(srcMask);
    const int left = d >= 1 ? d : 0;
    const int right = d >= 1 ? 0 : -d;
    return BlitChannel { left, right, dstMask & ((srcMask >> right) << left) };
}

// A channel brought to 8 bits (the luminance inputs).
constexpr BlitChannel ToByteChannel(uint32_t srcMask)
{
    if (srcMask == 0)
        return BlitChannel { 0, 0, 0 };
    const int d = 7 - TopBit(srcMask);
    const int left = d >= 1 ? d : 0;
    const int right = d >= 1 ? 0 : -d;
    return BlitChannel { left, right, ((srcMask >> right) << left) & 0xFFu };
}

// An 8-bit value placed into a mask (the luminance output).
constexpr BlitChannel FromByteChannel(uint32_t dstMask)
{
    if (dstMask == 0)
        return BlitChannel { 0, 0, 0 };
    const int d = TopBit(dstMask) - 7;
    const int left = d >= 1 ? d : 0;
    const int right = d >= 1 ? 0 : -d;
    return BlitChannel { left, right, dstMask & ((0xFFu >> right) << left) };
}

constexpr uint32_t ApplyChannel(uint32_t p, const BlitChannel& c)
{
    return ((p >> c.right) << c.left) & c.mask;
}

template<int Bytes>
inline uint32_t LoadPixel(const uint8_t* p)
{
    if constexpr (Bytes == 1)
        return p[0];
    else if constexpr (Bytes == 2)
    {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }
    else if constexpr (Bytes == 3)
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
    else
    {
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
}

template<int Bytes>
inline void StorePixel(uint8_t* p, uint32_t v)
{
    if constexpr (Bytes == 1)
        p[0] = uint8_t(v);
    else if constexpr (Bytes == 2)
    {
        const uint16_t w = uint16_t(v);
        memcpy(p, &w, 2);
    }
    else if constexpr (Bytes == 3)
    {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
    }
    else
        memcpy(p, &v, 4);
}

// Pixel words of any byte size 1-4, little-endian.
uint32_t LoadPixelOfSize(const uint8_t* p, int bytes);
void StorePixelOfSize(uint8_t* p, int bytes, uint32_t v);
