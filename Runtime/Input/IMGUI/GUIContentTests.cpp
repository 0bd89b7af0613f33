/*
 * Checks the UTF-16 string's conversion and ownership rules, then the refilling of the shared GUI
 * content. Units turns a string into a vector so that text is compared by value, while the pointer
 * and owns checks tell a copy from a borrow.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/IMGUI/GUIContent.h"

namespace
{
std::vector<uint16_t> Units(const UTF16String& s)
{
    return s.text != nullptr ? std::vector<uint16_t>(s.text, s.text + s.length) : std::vector<uint16_t>();
}
}

TEST(UTF16StringTests, FromUTF8)
{
    struct Case { const char* utf8; std::vector<uint16_t> units; };
    // Length counts UTF-16 units, not characters or bytes: the four-byte sequence in the third
    // case becomes a surrogate pair, so with the exclamation mark it expects 3.
    const Case cases[] = {
        { "Ab", { 'A', 'b' } },
        { "\xC3\xA4\xE2\x82\xAC", { 0x00E4, 0x20AC } },
        { "\xF0\x9F\x98\x80!", { 0xD83D, 0xDE00, '!' } },
        { "", {} },
        { nullptr, {} },
        { "a\xC3\x28" "b", {} },   // ill-formed: nothing
    };
    for (const Case& c : cases)
    {
        UTF16String s(c.utf8);
        EXPECT_EQ(c.units, Units(s)) << (c.utf8 ? c.utf8 : "(null)");
        EXPECT_EQ(int(c.units.size()), s.length);
        // An empty result owns nothing, whether the input was empty, null or ill-formed.
        EXPECT_EQ(!c.units.empty(), s.owns);
    }
}

TEST(UTF16StringTests, CopyAssignAndBorrow)
{
    UTF16String a("hello");
    UTF16String b(a);
    EXPECT_TRUE(b.owns);
    EXPECT_NE(a.text, b.text);
    EXPECT_EQ(Units(a), Units(b));

    b = b;
    EXPECT_EQ(Units(a), Units(b));
    // The source lies inside the destination's own buffer, so CopyFrom must not lose the old text
    // before reading it. Offset 1 and length 3 of "hello" give "ell".
    b.CopyFrom(b.text + 1, 3);   // from its own text
    EXPECT_EQ(std::vector<uint16_t>({ 'e', 'l', 'l' }), Units(b));

    uint16_t borrowed[] = { 'x', 'y' };
    b.Borrow(borrowed, 2);
    EXPECT_FALSE(b.owns);
    EXPECT_EQ(borrowed, b.text);
    UTF16String c(b);            // a copy of a borrowed string owns its text
    EXPECT_TRUE(c.owns);
    EXPECT_NE(borrowed, c.text);

    UTF16String empty;
    // c owned text until here; assigning an empty string must drop both the text and the
    // ownership.
    c = empty;
    EXPECT_EQ(nullptr, c.text);
    EXPECT_EQ(0, c.length);
    EXPECT_FALSE(c.owns);
}

TEST(GUIContentTests, FillCopiesFieldsAndNullWarns)
{
    std::vector<uint16_t> text = { 'O', 'K' };
    std::vector<uint16_t> tip = { 't' };
    GUIContentFields fields;
    fields.text = text.data();
    fields.textLength = 2;
    fields.imageInstanceID = 42;
    fields.tooltip = tip.data();
    fields.tooltipLength = 1;

    GUIContent& content = FillSharedGUIContent(&fields);
    EXPECT_EQ(&GetSharedGUIContent(), &content);
    // The source strings may move or die once the call returns.
    text.assign({ 'n', 'o' });
    tip.clear();
    EXPECT_EQ(std::vector<uint16_t>({ 'O', 'K' }), Units(content.m_Text));
    EXPECT_EQ(std::vector<uint16_t>({ 't' }), Units(content.m_Tooltip));
    EXPECT_EQ(42, content.m_Image);

    LogCapture log;
    // content still refers to the shared instance, so the expectations below see this refill
    // without fetching it again.
    FillSharedGUIContent(nullptr);
    EXPECT_TRUE(log.Contains("GUIContent is null. Use GUIContent.none."));
    EXPECT_EQ(0, content.m_Text.length);
    EXPECT_EQ(nullptr, content.m_Tooltip.text);
    EXPECT_EQ(0, content.m_Image);

    // Non-null fields with a null text pointer are valid input: the text becomes empty and the
    // image is still taken.
    GUIContentFields noText;
    noText.imageInstanceID = 7;
    FillSharedGUIContent(&noText);
    EXPECT_EQ(0, content.m_Text.length);
    EXPECT_EQ(7, content.m_Image);
}
