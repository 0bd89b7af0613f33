#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Utilities/RichTextTags.h"

namespace
{
dynamic_array<TextFormatChange> Parse(const std::string& text)
{
    std::vector<uint16_t> units(text.begin(), text.end());
    dynamic_array<TextFormatChange> formats;
    ParseRichTextTags(units.data(), int(units.size()), formats);
    return formats;
}

struct Record
{
    int start, length, flags;
};

std::vector<Record> Records(const dynamic_array<TextFormatChange>& formats)
{
    std::vector<Record> records;
    for (const TextFormatChange& f : formats)
        records.push_back({ f.startPosition, f.skipCharacters, f.flags });
    return records;
}

uint32_t Bytes(ColorRGBA32 c)
{
    return (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a;
}
}

TEST(RichTextTags, RecordsStartLengthAndFlags)
{
    struct Case { const char* text; std::vector<Record> records; };
    const Case cases[] = {
        { "<b>Kest</b>", { { 0, 3, 1 }, { 7, 4, 0x8001 } } },
        { "a<I>b</i>", { { 1, 3, 2 }, { 5, 4, 0x8002 } } },
        { "<size=20>x</size>", { { 0, 9, 8 }, { 10, 7, 0x8008 } } },
        { "<quad size=12 x=0.5>", { { 0, 20, 32 | 8 }, { 0, 0, 0x8000 | 32 | 8 } } },
        { "<b>a<i>b</i></b>", { { 0, 3, 1 }, { 4, 3, 2 }, { 8, 4, 0x8002 }, { 12, 4, 0x8001 } } },
        // An attribute name as a tag has no kind bit; closed by its own closing tag it balances.
        { "<x>a</x>", { { 0, 3, 0 }, { 4, 4, 0x8000 } } },
        // Wrong order, an unclosed attribute name, a closed quad, an unclosed tag: no formatting.
        { "<b><i>x</b></i>", {} },
        { "<x>a", {} },
        { "<quad></quad>", {} },
        { "<b>open", {} },
        // Not tags at all.
        { "<bold>a</bold> < b >", {} },
        { "</b=1>", {} },
    };
    for (const Case& c : cases)
    {
        const std::vector<Record> got = Records(Parse(c.text));
        ASSERT_EQ(c.records.size(), got.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(c.records[i].start, got[i].start) << c.text << " #" << i;
            EXPECT_EQ(c.records[i].length, got[i].length) << c.text << " #" << i;
            EXPECT_EQ(c.records[i].flags, got[i].flags) << c.text << " #" << i;
        }
    }
}

TEST(RichTextTags, ColourValues)
{
    struct Case { const char* value; uint32_t bytes; };
    const Case cases[] = {
        { "#f00", 0xff0000ff },
        { "#f008", 0xff000088 },
        { "#12345678", 0x12345678 },
        { "#a5b6c7", 0xa5b6c7ff },
        { "\"#00ff00\"", 0x00ff00ff },
        { "'red'", 0xff0000ff },
        { "LightBlue", 0xadd8e6ff },
        { "magenta", 0xff00ffff },
        { "#12345", 0xffffffff },
        { "nocolour", 0xffffffff },
    };
    for (const Case& c : cases)
    {
        const dynamic_array<TextFormatChange> formats = Parse(std::string("<color=") + c.value + ">a</color>");
        ASSERT_EQ(2u, formats.size()) << c.value;
        EXPECT_EQ(c.bytes, Bytes(formats[0].format.color)) << c.value;
    }
}

TEST(RichTextTags, ValuesAndQuadAttributes)
{
    dynamic_array<TextFormatChange> size = Parse("<size>a</size>");
    ASSERT_EQ(2u, size.size());
    EXPECT_EQ(0, size[0].format.size);

    dynamic_array<TextFormatChange> quad = Parse("<quad material=3 color=#0f0 x=0.25 y=0.5 width=0.125 height=2>");
    ASSERT_EQ(2u, quad.size());
    EXPECT_EQ(32 | 16 | 4, quad[0].flags);
    EXPECT_EQ(3, quad[0].format.material);
    EXPECT_EQ(0x00ff00ffu, Bytes(quad[0].format.color));
    EXPECT_EQ(Rectf(0.25f, 0.5f, 0.125f, 2.0f), quad[0].format.imageRect);
    EXPECT_EQ(0, quad[1].skipCharacters);

    dynamic_array<TextFormatChange> plain = Parse("<quad>");
    ASSERT_EQ(2u, plain.size());
    EXPECT_EQ(Rectf(0, 0, 1, 1), plain[0].format.imageRect);
}
