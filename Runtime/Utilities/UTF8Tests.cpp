/*
 * Checks the UTF-8 conversion at three levels: whole texts through the Convert helper, the
 * positions and result codes of Utf8ToUtf16Units, and the array wrapper. Well-formed and
 * ill-formed inputs are tables of byte strings, each run through the same expectations.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Utilities/UTF8.h"

namespace
{
    std::vector<uint16_t> Convert(const char* bytes, size_t length, bool* ok)
    {
        // The spare element and the 0xFFFF filler keep the vector non-empty for empty input. The
        // count starts at 99, so a conversion that failed to set it would show up as a wrong
        // length.
        std::vector<uint16_t> units(length + 1, 0xFFFF);
        size_t count = 99;
        *ok = ConvertUtf8ToUtf16(bytes, length, units.data(), &count);
        units.resize(count);
        return units;
    }
}

TEST(UTF8, WellFormedSequences)
{
    struct Case { const char* bytes; std::vector<uint16_t> units; };
    // Covers each sequence length from one to four bytes, including U+FFFF, the last single unit,
    // and U+10FFFF, the last pair.
    const Case cases[] = {
        { "Az", { 'A', 'z' } },
        { "\xC3\xA9", { 0x00E9 } },
        { "\xE2\x82\xAC", { 0x20AC } },
        { "\xEF\xBF\xBF", { 0xFFFF } },
        { "\xF0\x9F\x98\x80", { 0xD83D, 0xDE00 } },
        { "\xF4\x8F\xBF\xBF", { 0xDBFF, 0xDFFF } },
        { "a\xE2\x82", { 'a' } }, // cut inside a sequence: the complete part converts
    };
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(Convert(c.bytes, strlen(c.bytes), &ok), c.units) << c.bytes;
        EXPECT_TRUE(ok);
    }
}

TEST(UTF8, IllFormedSequencesFail)
{
    const char* bad[] = {
        "\xED\xA0\x80",     // an encoded surrogate
        "\xC0\xAF",         // overlong
        "\xE0\x80\xAF",     // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80", // lead byte above 0xF4
        "\x80",             // lone trail byte
        "a\xC3(",           // bad trail byte
    };
    for (const char* bytes : bad)
    {
        // Starts at the opposite of the expected result, so the conversion has to write it.
        bool ok = true;
        EXPECT_TRUE(Convert(bytes, strlen(bytes), &ok).empty()) << bytes;
        EXPECT_FALSE(ok) << bytes;
    }
}

TEST(UTF8, UnitsReportResultsAndPositions)
{
    const uint8_t text[] = { 'x', 0xF0, 0x9F, 0x98, 0x80 };
    uint16_t units[2];
    const uint8_t* source = text;
    uint16_t* target = units;
    // Room for one unit after 'x': the pair does not fit and the source stays before it.
    EXPECT_EQ(Utf8ToUtf16Units(&source, text + 5, &target, units + 2), kUtf8TargetExhausted);
    EXPECT_EQ(source, text + 1);
    EXPECT_EQ(target, units + 1);

    source = text + 1;
    target = units;
    // The end lies one byte short of the four-byte sequence, so three trailing bytes are needed
    // and only two remain.
    EXPECT_EQ(Utf8ToUtf16Units(&source, text + 4, &target, units + 2), kUtf8SourceExhausted);
    EXPECT_EQ(source, text + 1);

    dynamic_array<uint16_t> array;
    EXPECT_TRUE(Utf8StringToUtf16Array("h\xC3\xA9llo", array));
    ASSERT_EQ(array.size(), 5u);
    EXPECT_EQ(array[1], 0xE9);
    // Reuses the filled array to show that a failure discards the earlier units.
    EXPECT_FALSE(Utf8StringToUtf16Array("\xED\xA0\x80", array));
    EXPECT_TRUE(array.empty());
}
