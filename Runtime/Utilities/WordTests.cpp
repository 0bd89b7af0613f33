/*
 * Tests the Word helpers, the length limit of FormatString and the packed values of
 * ParseVersionNumber. Most tests run a table of inputs with expected results through one loop and
 * print the failing input. Boundary cases such as empty texts, unpaired numerals and saturating
 * numbers sit beside the ordinary ones.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/VersionNumber.h"
#include "Runtime/Utilities/Word.h"

TEST(Word, StrICmpFoldsOnlyAsciiLetters)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        { "ABC", "abd", -1 },
        { "abc", "ABC", 0 },
        { "abc", "ab", 1 },
        { "", "", 0 },
        { "a[", "A{", '[' - '{' < 0 ? -1 : 1 }, // '[' and '{' are not folded
        { "\xC4", "\xE4", -1 },                 // bytes above 127 are neither folded nor unsigned
    };
    for (const Case& c : cases)
    {
        int r = StrICmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, because the table states only the sign.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    // Pins the exact difference as well: 91 - 123 = -32.
    EXPECT_EQ(StrICmp("a[", "A{"), '[' - '{');
    EXPECT_LT(StrCmp("ABC", "abc"), 0);
    EXPECT_EQ(StrCmp("abc", "abc"), 0);
}

TEST(Word, CaseAndPrefixHelpers)
{
    EXPECT_EQ(ToLower(EngineString("AbC[]Z\xC4")), EngineString("abc[]z\xC4"));
    EXPECT_EQ(ToUpper(EngineString("abz{")), EngineString("ABZ{"));
    EXPECT_TRUE(BeginsWith("Assets/Foo", "Assets"));
    EXPECT_TRUE(BeginsWith("Assets", ""));
    EXPECT_FALSE(BeginsWith("Ass", "Assets"));
    EXPECT_TRUE(BeginsWith(EngineString("Assets/Foo"), "Assets/"));
    EXPECT_FALSE(BeginsWith(EngineString("As"), "Assets"));
    EXPECT_EQ(ConcatStrings("ab", "cd"), EngineString("abcd"));
}

TEST(Word, NumberConversions)
{
    EXPECT_EQ(IntToString(-123), EngineString("-123"));
    EXPECT_EQ(StringToInt("  -42xyz"), -42);
    EXPECT_EQ(StringToInt("+7"), 7);
    EXPECT_EQ(StringToInt("nothing"), 0);
    // Too large for int whatever the width of long, so the result saturates at INT_MAX.
    EXPECT_EQ(StringToInt("99999999999999"), 2147483647);

    struct Case { const char* text; float value; int length; };
    // The lengths show where parsing stops: "1e3" ends before the exponent, "+3." includes the
    // dot, and a lone "-" counts its sign.
    const Case cases[] = {
        { "-12.5x", -12.5f, 5 }, { "1e3", 1.0f, 1 }, { "+3.", 3.0f, 3 }, { ".25", 0.25f, 3 },
        { "", 0.0f, 0 }, { "abc", 0.0f, 0 }, { "-", 0.0f, 1 },
    };
    for (const Case& c : cases)
    {
        // Starts at -1, a length the function can't return, so a missing write is noticed.
        int length = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &length), c.value) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("2.5", nullptr), 2.5f);
}

TEST(Word, HexStringToBytesStopsAtTheEndOfTheText)
{
    unsigned char bytes[4] = { 0x11, 0x22, 0x33, 0x44 };
    EXPECT_EQ(HexStringToBytes("0aFF", 2, bytes), 2u);
    EXPECT_EQ(bytes[0], 0x0a);
    EXPECT_EQ(bytes[1], 0xff);
    // The third byte keeps its initial value, since only two were requested.
    EXPECT_EQ(bytes[2], 0x33);

    // Asking for more bytes than the text holds never reads past its terminator.
    char* text = new char[4];
    // Copies three characters and the terminator into a block of exactly that size, so a further
    // read would leave the allocation and a memory checker could report it.
    memcpy(text, "c3D", 4);
    unsigned char more[4] = { 0, 0, 0, 0 };
    EXPECT_EQ(HexStringToBytes(text, 4, more), 1u);
    EXPECT_EQ(more[0], 0xc3);
    EXPECT_EQ(more[1], 0);
    delete[] text;
}

TEST(Word, FormatStringCutsAtTheBufferSize)
{
    EXPECT_EQ(FormatString("%d-%s", 5, "x"), EngineString("5-x"));
    std::string big(20000, 'q');
    EngineString cut = FormatString("%s", big.c_str());
    ASSERT_EQ(cut.size(), 10239u);
    EXPECT_EQ(ToStdString(cut), big.substr(0, 10239));
    // A text of exactly the limit must come through whole, which separates cutting at the limit
    // from cutting one character early.
    std::string exact(10239, 'e');
    EXPECT_EQ(FormatString("%s", exact.c_str()).size(), 10239u);
}

TEST(VersionNumber, PackedValues)
{
    struct Case { const char* text; uint32_t value; };
    // The rows cover two-numeral majors, each release letter, a three-numeral build and texts that
    // end early. For "4.0.0d123", type 1 shifted by 13 gives 0x2000 and the build adds 0x123. The
    // unknown letter x gives type 0.
    const Case cases[] = {
        { "3.5.7f6", 0x03578006u },
        { "4.2", 0x04208000u },
        { "19.0.0", 0x19008000u },
        { "3.5.0b2", 0x03506002u },
        { "3.5.0F1", 0x03508001u },
        { "4.0.0d123", 0x04002123u },
        { "4.0.0a1", 0x04004001u },
        { "4.0.0r3", 0x04008003u },
        { "4.0.0x3", 0x04000003u },
        { "3.", 0x03008000u },
        { "", 0u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseVersionNumber(c.text), c.value) << c.text;
    // Types 3 and 4 decide here, 0x6002 against 0x8001, although the beta has the higher build.
    EXPECT_LT(ParseVersionNumber("3.5.0b2"), ParseVersionNumber("3.5.0f1"));
    // The patch lies above the type, so a later alpha still outranks an earlier final release.
    EXPECT_LT(ParseVersionNumber("3.5.0f1"), ParseVersionNumber("3.5.1a1"));
    // The tens of the major have their own top nibble: 0x09998000 is below 0x10008000.
    EXPECT_LT(ParseVersionNumber("9.9.9"), ParseVersionNumber("10.0.0"));
}
