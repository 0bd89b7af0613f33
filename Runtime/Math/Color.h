#pragma once

#include <cstdint>


// Float colour; 0..1 is the displayable range.
struct ColorRGBA
{
    float r, g, b, a;

    ColorRGBA() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    ColorRGBA(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    float& operator[](int i) { return (&r)[i]; }
    const float& operator[](int i) const { return (&r)[i]; }
    float* GetPtr() { return &r; }
    const float* GetPtr() const { return &r; }
    bool operator==(const ColorRGBA& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ColorRGBA& c) const { return !(*this == c); }
    ColorRGBA operator+(const ColorRGBA& c) const { return ColorRGBA(r + c.r, g + c.g, b + c.b, a + c.a); }
    ColorRGBA operator-(const ColorRGBA& c) const { return ColorRGBA(r - c.r, g - c.g, b - c.b, a - c.a); }
    ColorRGBA operator*(float s) const { return ColorRGBA(r * s, g * s, b * s, a * s); }
    ColorRGBA operator*(const ColorRGBA& c) const { return ColorRGBA(r * c.r, g * c.g, b * c.b, a * c.a); }

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

inline ColorRGBA Lerp(const ColorRGBA& a, const ColorRGBA& b, float t) { return a + (b - a) * t; }

// Packed 8-bit colour, r first in memory: read as a little-endian UInt32 the value is
// r + 256 g + 65536 b + 16777216 a. Serialized as one UInt32 "rgba" (type "ColorRGBA", version 2).
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    explicit ColorRGBA32(uint32_t packed) { SetUInt32(packed); }
    explicit ColorRGBA32(const ColorRGBA& c) { Set(c); }

    uint32_t GetUInt32() const { return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24); }
    void SetUInt32(uint32_t v)
    {
        r = uint8_t(v);
        g = uint8_t(v >> 8);
        b = uint8_t(v >> 16);
        a = uint8_t(v >> 24);
    }
    // Clamps each channel to 0..1 and rounds to the nearest byte; not-a-number gives 0.
    void Set(const ColorRGBA& c)
    {
        r = ToByte(c.r);
        g = ToByte(c.g);
        b = ToByte(c.b);
        a = ToByte(c.a);
    }
    ColorRGBA ToColorRGBA() const { return ColorRGBA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    uint8_t& operator[](int i) { return (&r)[i]; }
    const uint8_t& operator[](int i) const { return (&r)[i]; }
    bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }
    bool operator!=(const ColorRGBA32& c) const { return !(*this == c); }

    static uint8_t ToByte(float v)
    {
        if (!(v > 0.0f))
            return 0;
        if (v > 1.0f)
            return 255;
        return uint8_t(v * 255.0f + 0.5f);
    }

    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t rgba = GetUInt32();
        transfer.TransferWithTypeString(rgba, "rgba", "UInt32");
        SetUInt32(rgba);
    }
};

// A script colour as bytes: each channel max(0, c) * 255 (255 above 1) plus 0.5, truncated; not a
// number gives 0.
inline ColorRGBA32 ColorToColorRGBA32(const ColorRGBA& c) { return ColorRGBA32(c); }
// The same conversion under the name the particle and animation bindings use.
inline ColorRGBA32 ConvertColorToRGBA32(const ColorRGBA& c) { return ColorToColorRGBA32(c); }

