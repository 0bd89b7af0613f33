/*
 * Checks the gradient's packing, sorting, fixed-point evaluation, lookup table and serialized
 * layout against exact integer results. RedToBlue supplies the usual two-key gradient.
 * ByteTransfer stands in for a serializer: Write and Read run Gradient::Transfer through it, and
 * its logs expose the names, flags and versions passed along the way. The expected colours depend
 * on truncation in the blend, so a change of rounding there shows up as a difference of one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>
#include "Runtime/Math/Gradient.h"

namespace
{
Gradient RedToBlue()
{
    Gradient g;
    GradientColorKey colors[2] = { { ColorRGBA(1, 0, 0), 0.0f }, { ColorRGBA(0, 0, 1), 1.0f } };
    GradientAlphaKey alphas[2] = { { 1.0f, 0.0f }, { 1.0f, 1.0f } };
    g.SetKeys(colors, 2, alphas, 2);
    return g;
}

// A minimal visitor over plain bytes with the primitives a transfer function uses, enough to
// pin the gradient's field order, names, flags and byte layout.
class ByteTransfer
{
public:
    explicit ByteTransfer(bool reading) : m_Reading(reading) {}
    bool IsReading() const { return m_Reading; }
    // Versions are only logged and add no bytes to the layout.
    void SetVersion(int version) { m_Versions.push_back(version); }
    void Align()
    {
        // Pads to a multiple of four, writing zeros or skipping them, so both modes end at the
        // same position.
        while (m_Position % 4 != 0)
        {
            if (!m_Reading)
                m_Bytes.push_back(0);
            ++m_Position;
        }
    }
    template<class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeName, int metaFlags = 0)
    {
        // Forwards to Transfer, so the name and flags are logged there as well.
        m_TypeNames.push_back(typeName);
        Transfer(data, name, metaFlags);
    }
    template<class T>
    void Transfer(T& data, const char* name, int metaFlags = 0)
    {
        m_Names.push_back(name);
        m_Flags.push_back(metaFlags);
        // Plain numbers are copied as bytes; other types recurse through their own Transfer, so a
        // key logs its own name and then that of its inner field. The branch must be constexpr
        // because numbers have no Transfer member to compile.
        if constexpr (std::is_arithmetic<T>::value)
        {
            if (m_Reading)
                std::memcpy(&data, &m_Bytes[m_Position], sizeof(T));
            else
                m_Bytes.insert(m_Bytes.end(), reinterpret_cast<unsigned char*>(&data), reinterpret_cast<unsigned char*>(&data) + sizeof(T));
            // Advances in both modes, since Align works from the position and not from the size of
            // m_Bytes.
            m_Position += sizeof(T);
        }
        else
        {
            data.Transfer(*this);
        }
    }

    bool m_Reading;
    size_t m_Position = 0;
    std::vector<unsigned char> m_Bytes;
    std::vector<std::string> m_Names;
    std::vector<int> m_Flags;
    std::vector<int> m_Versions;
    std::vector<std::string> m_TypeNames;
};

// Takes a non-const reference because Transfer is one function for both directions. When out is
// given it receives the bytes together with the logs.
std::vector<unsigned char> Write(Gradient& g, ByteTransfer* out = nullptr)
{
    ByteTransfer w(false);
    g.Transfer(w);
    if (out)
        *out = w;
    return w.m_Bytes;
}

Gradient Read(const std::vector<unsigned char>& bytes)
{
    // The constructor's values are all overwritten; since the visitor reports reading, Transfer
    // ends with RepairKeyCounts.
    Gradient g;
    ByteTransfer r(true);
    r.m_Bytes = bytes;
    g.Transfer(r);
    return g;
}
}

TEST(Gradient, DefaultIsOpaqueWhiteEverywhere)
{
    Gradient g;
    for (float t : { -1.0f, 0.0f, 0.3f, 1.0f, 5.0f })
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), g.Evaluate(t));
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(65535, g.GetColorTime(1));
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 0), g.GetKey(2));
}

TEST(Gradient, EvaluateTable)
{
    Gradient g = RedToBlue();
    struct Case { float t; ColorRGBA32 expected; };
    // At 0.5 the time packs to 32768 and g is 128, so red is 255 - 128 and blue is 127. At 0.25 g
    // is 64: red falls by 64 to 191 and blue rises by 63, as the shift rounds down in both
    // directions. Not-a-number packs to time 0 and gives the first key.
    const Case cases[] = {
        { 0.5f, ColorRGBA32(127, 0, 127, 255) },
        { 0.0f, ColorRGBA32(255, 0, 0, 255) },
        { 1.0f, ColorRGBA32(0, 0, 255, 255) },
        { -3.0f, ColorRGBA32(255, 0, 0, 255) },
        { 7.0f, ColorRGBA32(0, 0, 255, 255) },
        { std::nanf(""), ColorRGBA32(255, 0, 0, 255) },
        { 0.25f, ColorRGBA32(191, 0, 63, 255) },
    };
    for (const Case& c : cases)
    {
        ColorRGBA32 r = g.Evaluate(c.t);
        EXPECT_EQ(c.expected, r) << c.t << " -> " << int(r.r) << "," << int(r.g) << "," << int(r.b) << "," << int(r.a);
    }
}

TEST(Gradient, EqualKeyTimesDoNotDivideByZero)
{
    Gradient g;
    GradientColorKey colors[3] = { { ColorRGBA(1, 0, 0), 0.5f }, { ColorRGBA(0, 1, 0), 0.5f }, { ColorRGBA(0, 0, 1), 1.0f } };
    g.SetColorKeys(colors, 3);
    // The first segment has length 0: the fraction is 0 and the first key wins.
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), g.Evaluate(0.5f));
    // A time before the first key is raised to that key's time.
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), g.Evaluate(0.1f));
    // T = 49151 in the segment 32768..65535: f = 32766, g = 127.
    EXPECT_EQ(ColorRGBA32(0, 128, 126, 255), g.Evaluate(0.75f));
}

TEST(Gradient, AlphaKeysInterpolateSeparately)
{
    Gradient g;
    GradientAlphaKey alphas[3] = { { 0.0f, 0.0f }, { 1.0f, 0.5f }, { 0.0f, 1.0f } };
    g.SetAlphaKeys(alphas, 3);
    // The time equals the middle key's, so g is 256 and the key's value comes out exactly.
    EXPECT_EQ(255, g.Evaluate(0.5f).a);
    EXPECT_EQ(0, g.Evaluate(1.0f).a);
    EXPECT_EQ(127, g.Evaluate(0.25f).a);
    // Setting alpha keys leaves the constructor's white colour keys in force.
    EXPECT_EQ(255, g.Evaluate(0.25f).r);
}

TEST(Gradient, SettingKeysCutsSortsAndRepairs)
{
    // Nine keys: the first eight are kept and sorted by time.
    GradientColorKey nine[9];
    // Times fall as red rises, so sorting reverses the list. The ninth key, the reddest and
    // earliest, is dropped before that, which leaves i = 7 as key 0 and i = 0 as key 7.
    for (int i = 0; i < 9; ++i)
        nine[i] = { ColorRGBA(i / 8.0f, 0, 0), 1.0f - i / 8.0f };
    Gradient g;
    g.SetColorKeys(nine, 9);
    EXPECT_EQ(8, g.GetNumColorKeys());
    for (int i = 1; i < 8; ++i)
        EXPECT_LE(g.GetColorTime(i - 1), g.GetColorTime(i));
    EXPECT_EQ(ColorRGBA32::ToByte(7 / 8.0f), g.GetKey(0).r);
    EXPECT_EQ(0, g.GetKey(7).r);

    // One key: two equal keys at 0 and 1.
    GradientColorKey one[1] = { { ColorRGBA(0, 1, 0), 0.4f } };
    g.SetColorKeys(one, 1);
    EXPECT_EQ(2, g.GetNumColorKeys());
    EXPECT_EQ(0, g.GetColorTime(0));
    EXPECT_EQ(65535, g.GetColorTime(1));
    EXPECT_EQ(255, g.GetKey(1).g);

    // No keys: key 1 copies whatever key 0 held.
    Gradient h = RedToBlue();
    // A count of 0 means the pointer is not read, so null is accepted.
    h.SetColorKeys(nullptr, 0);
    EXPECT_EQ(255, h.GetKey(1).r);
    EXPECT_EQ(0, h.GetKey(1).b);

    // Packing clamps out-of-range values.
    GradientColorKey wild[2] = { { ColorRGBA(-1, 2, std::nanf("")), -5.0f }, { ColorRGBA(0.5f, 0, 0), 9.0f } };
    g.SetColorKeys(wild, 2);
    // Alpha is compared with itself because colour keys do not set it.
    EXPECT_EQ(ColorRGBA32(0, 255, 0, g.GetKey(0).a), g.GetKey(0));
    EXPECT_EQ(0, g.GetColorTime(0));
    EXPECT_EQ(65535, g.GetColorTime(1));
    EXPECT_EQ(128, g.GetKey(1).r);
}

TEST(Gradient, SortingColourKeysLeavesAlphaBytesInPlace)
{
    Gradient g;
    GradientAlphaKey alphas[3] = { { 0.1f, 0.0f }, { 0.5f, 0.5f }, { 0.9f, 1.0f } };
    g.SetAlphaKeys(alphas, 3);
    uint8_t before[3] = { g.GetKey(0).a, g.GetKey(1).a, g.GetKey(2).a };
    // The colours come in descending time order, so the sort has to exchange entries, while the
    // three different alpha values would reveal a byte that moved along.
    GradientColorKey colors[3] = { { ColorRGBA(0, 0, 1), 1.0f }, { ColorRGBA(0, 1, 0), 0.5f }, { ColorRGBA(1, 0, 0), 0.0f } };
    g.SetColorKeys(colors, 3);
    EXPECT_EQ(255, g.GetKey(0).r);
    EXPECT_EQ(255, g.GetKey(2).b);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(before[i], g.GetKey(i).a);
}

TEST(Gradient, BuildTable)
{
    Gradient g = RedToBlue();
    GradientTable table;
    g.BuildTable(table);
    ASSERT_EQ(2, table.count);
    EXPECT_EQ(0u, table.times[0]);
    EXPECT_EQ(65535u, table.times[1]);
    // 16777216 / 65535 is 256 after truncation, plus 1.
    EXPECT_EQ(257u, table.reciprocals[1]);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), table.colors[0]);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), table.colors[1]);

    // Distinct times of both lists, merged and sorted.
    GradientColorKey colors[3] = { { ColorRGBA(1, 0, 0), 0.0f }, { ColorRGBA(0, 1, 0), 0.5f }, { ColorRGBA(0, 0, 1), 1.0f } };
    GradientAlphaKey alphas[3] = { { 1.0f, 0.0f }, { 0.0f, 0.25f }, { 1.0f, 1.0f } };
    // Six times go in; 0 and 65535 occur in both lists, so four remain.
    g.SetKeys(colors, 3, alphas, 3);
    g.BuildTable(table);
    ASSERT_EQ(4, table.count);
    const uint32_t times[4] = { 0, 16384, 32768, 65535 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(times[i], table.times[i]);
        EXPECT_EQ(g.Evaluate(times[i] / 65535.0f), table.colors[i]);
    }
    EXPECT_EQ(16777216u / 16384u + 1u, table.reciprocals[1]);
    EXPECT_EQ(16777216u / (65535u - 32768u) + 1u, table.reciprocals[3]);
}

TEST(Gradient, SerializedFormIs68Bytes)
{
    Gradient g = RedToBlue();
    ByteTransfer w(false);
    std::vector<unsigned char> bytes = Write(g, &w);
    // 8 keys of 4 bytes, 16 times of 2 and 2 counts make 66 bytes, which alignment rounds up to
    // 68.
    ASSERT_EQ(68u, bytes.size());
    // 8 keys, 16 times, 2 counts, each with meta flag 1; keys are "ColorRGBA" version 2 with "rgba".
    EXPECT_EQ("key0", w.m_Names[0]);
    EXPECT_EQ("rgba", w.m_Names[1]);
    // Each key logs two names, so the colour times start at index 16, the alpha times at 24 and
    // the counts at 32.
    EXPECT_EQ("ctime0", w.m_Names[16]);
    EXPECT_EQ("atime7", w.m_Names[31]);
    EXPECT_EQ("m_NumColorKeys", w.m_Names[32]);
    EXPECT_EQ("m_NumAlphaKeys", w.m_Names[33]);
    EXPECT_EQ(1, w.m_Flags[0]);
    EXPECT_EQ(1, w.m_Flags[33]);
    EXPECT_EQ(8u, w.m_Versions.size());
    EXPECT_EQ(2, w.m_Versions[0]);
    ASSERT_EQ(8u, w.m_TypeNames.size());
    EXPECT_EQ("UInt32", w.m_TypeNames[0]);
    EXPECT_STREQ("ColorRGBA", ColorRGBA32::GetTypeString());
    // key0 is red, opaque: r + 256 g + 65536 b + 16777216 a.
    uint32_t key0;
    std::memcpy(&key0, &bytes[0], 4);
    // Red is the lowest byte when the four bytes are read as a little-endian integer.
    EXPECT_EQ(0xFF0000FFu, key0);
    uint16_t ctime1;
    // The keys take 32 bytes and ctime0 two more, so ctime1 starts at 34.
    std::memcpy(&ctime1, &bytes[34], 2);
    EXPECT_EQ(65535, ctime1);
    EXPECT_EQ(2, bytes[64]);
    EXPECT_EQ(2, bytes[65]);
    EXPECT_EQ(0, bytes[66]);
    EXPECT_EQ(0, bytes[67]);

    Gradient back = Read(bytes);
    // Comparing bytes also covers the unused entries, which Evaluate would not show.
    EXPECT_EQ(bytes, Write(back));
    EXPECT_EQ(ColorRGBA32(127, 0, 127, 255), back.Evaluate(0.5f));
}

TEST(Gradient, ReadingRepairsKeyCounts)
{
    Gradient g = RedToBlue();
    std::vector<unsigned char> bytes = Write(g);
    struct Case { uint8_t colorCount, alphaCount; int expectedColor, expectedAlpha; };
    const Case cases[] = {
        { 1, 1, 2, 2 },
        { 0, 2, 2, 2 },
        { 200, 9, 8, 8 },   // beyond the storage: cut to 8
        { 8, 255, 8, 8 },
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> b = bytes;
        // Offsets 64 and 65 are the two count bytes, directly after the keys and times.
        b[64] = c.colorCount;
        b[65] = c.alphaCount;
        Gradient r = Read(b);
        EXPECT_EQ(c.expectedColor, r.GetNumColorKeys());
        EXPECT_EQ(c.expectedAlpha, r.GetNumAlphaKeys());
        GradientTable table;
        // Runs the table and the evaluation on the repaired counts; two full lists give at most 16
        // distinct times.
        r.BuildTable(table);
        EXPECT_LE(table.count, 16);
        r.Evaluate(0.7f);
    }

    // One alpha key: the second is a copy of the first at time 1.
    std::vector<unsigned char> b = bytes;
    b[3] = 100;   // alpha byte of key 0
    b[65] = 1;
    Gradient r = Read(b);
    EXPECT_EQ(100, r.GetKey(1).a);
    EXPECT_EQ(0, r.GetAlphaTime(0));
    EXPECT_EQ(65535, r.GetAlphaTime(1));
    // Both alpha keys now hold 100, so the blend is constant at any time.
    EXPECT_EQ(100, r.Evaluate(0.8f).a);
}
