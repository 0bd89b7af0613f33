#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"

// Colour key as the scripting layer fills it; the colour's alpha is ignored.
struct GradientColorKey
{
    ColorRGBA color;
    float time;
};

struct GradientAlphaKey
{
    float alpha;
    float time;
};

// Flat table of the gradient at its distinct key times, for sampling without a key search.
struct GradientTable
{
    ColorRGBA32 colors[16];
    uint32_t times[16];
    // reciprocals[i] = 16777216 / (times[i] - times[i - 1]) + 1; entry 0 is not written.
    uint32_t reciprocals[16];
    int32_t count;
};

// Up to eight colour keys and eight alpha keys, packed into 8-bit colours and 16-bit times
// (0 = 0.0, 65535 = 1.0) and evaluated in fixed point. Colour key i and alpha key i share
// entry i of the key array: red, green and blue belong to the colour key, alpha to the alpha key.
class Gradient
{
public:
    enum { kMaxKeys = 8 };

    Gradient();
    ~Gradient() {}

    void SetColorKeys(const GradientColorKey* keys, int count);
    void SetAlphaKeys(const GradientAlphaKey* keys, int count);
    void SetKeys(const GradientColorKey* colorKeys, int colorCount, const GradientAlphaKey* alphaKeys, int alphaCount);

    ColorRGBA32 Evaluate(float t) const;
    void BuildTable(GradientTable& table) const;

    int GetNumColorKeys() const { return m_NumColorKeys; }
    int GetNumAlphaKeys() const { return m_NumAlphaKeys; }
    const ColorRGBA32& GetKey(int i) const { return m_Keys[i]; }
    ColorRGBA32& GetKey(int i) { return m_Keys[i]; }
    uint16_t GetColorTime(int i) const { return m_ColorTimes[i]; }
    uint16_t GetAlphaTime(int i) const { return m_AlphaTimes[i]; }

    static const char* GetTypeString() { return "GradientNEW"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Counts outside 2..8 (as read from outside data) are brought back into range.
    void RepairKeyCounts();

private:
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

template<class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const kKeyNames[kMaxKeys] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
    static const char* const kColorTimeNames[kMaxKeys] = { "ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5", "ctime6", "ctime7" };
    static const char* const kAlphaTimeNames[kMaxKeys] = { "atime0", "atime1", "atime2", "atime3", "atime4", "atime5", "atime6", "atime7" };
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], kKeyNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i], 1);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i], 1);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", 1);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", 1);
    transfer.Align();
    if (transfer.IsReading())
        RepairKeyCounts();
}
