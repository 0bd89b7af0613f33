#include "Runtime/IMGUI/IMGUITestSupport.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Graphics/Texture2D.h"

using namespace IMGUITests;

namespace
{
class GUIStyleMeasure : public GUIDrawingTest
{
};
} // namespace

// The bitmap font: letters 10 wide, a space 4, lines 12.
TEST_F(GUIStyleMeasure, CalcSizeAddsPaddingAndHonoursFixedSizes)
{
    Texture2D* image = MakeTexture(16, 20);
    struct Case
    {
        int imagePosition;
        float fixedWidth, fixedHeight;
        const char* text;
        bool withImage;
        Vector2f expected;
    };
    const Case cases[] = {
        { kImageLeft, 0, 0, "ab", false, Vector2f(20 + 6, 12 + 4) },
        { kImageLeft, 0, 0, "ab", true, Vector2f(20 + 16 + 6, 20 + 4) },
        { kImageAbove, 0, 0, "ab", true, Vector2f(20 + 6, 32 + 4) },
        { kImageOnly, 0, 0, "ab", true, Vector2f(16 + 6, 20 + 4) },
        { kTextOnly, 0, 0, "ab", true, Vector2f(20 + 6, 12 + 4) },
        // Empty content measures one line of the font, unless only the image counts.
        { kImageLeft, 0, 0, "", false, Vector2f(6, 12 + 4) },
        { kImageOnly, 0, 0, "", false, Vector2f(6, 4) },
        // Both sizes fixed: the content is ignored; one fixed: the other is measured.
        { kImageLeft, 50, 60, "abcdef", true, Vector2f(50, 60) },
        { kImageLeft, 50, 0, "ab", false, Vector2f(50, 12 + 4) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.text << " position " << c.imagePosition << " image " << c.withImage);
        GUIStyle style;
        style.m_Padding = RectOffset(2, 4, 1, 3);
        style.m_ImagePosition = c.imagePosition;
        style.m_FixedWidth = c.fixedWidth;
        style.m_FixedHeight = c.fixedHeight;
        const Vector2f size = style.CalcSize(State(), Content(c.text, c.withImage ? image : nullptr));
        EXPECT_EQ(c.expected.x, size.x);
        EXPECT_EQ(c.expected.y, size.y);
    }
}

TEST_F(GUIStyleMeasure, HeightWrapsAtTheGivenWidthAndWidthsHaveAWrappingMinimum)
{
    GUIStyle style;
    style.m_WordWrap = true;
    style.m_Padding = RectOffset(5, 5, 1, 1);
    // "ab ab ab" wraps after each word at 30 pixels: three lines.
    EXPECT_EQ(3 * 12 + 2, style.CalcHeight(State(), Content("ab ab ab"), 30.0f));
    EXPECT_EQ(12 + 2, style.CalcHeight(State(), Content("ab ab ab"), 200.0f));
    style.m_FixedHeight = 7;
    EXPECT_EQ(7.0f, style.CalcHeight(State(), Content("ab"), 30.0f));
    style.m_FixedHeight = 0;

    struct Case
    {
        bool wrap;
        const char* text;
        float min, max;
    };
    const Case cases[] = {
        { true, "abcdef", 32 + 10, 60 + 10 },   // wrapping text may shrink to 32
        { true, "ab", 20 + 10, 20 + 10 },       // narrower than 32 stays as it is
        { false, "abcdef", 60 + 10, 60 + 10 },
    };
    for (const Case& c : cases)
    {
        style.m_WordWrap = c.wrap;
        float low = 0, high = 0;
        style.CalcMinMaxWidth(State(), Content(c.text), &low, &high);
        EXPECT_EQ(c.min, low) << c.text;
        EXPECT_EQ(c.max, high) << c.text;
    }
    style.m_FixedWidth = 44;
    float low = 0, high = 0;
    style.CalcMinMaxWidth(State(), Content("abcdef"), &low, &high);
    EXPECT_EQ(44.0f, low);
    EXPECT_EQ(44.0f, high);
}

TEST_F(GUIStyleMeasure, CharactersThatFitAndTheLineHeight)
{
    GUIStyle style;
    style.m_Padding = RectOffset(3, 2, 0, 0);
    EXPECT_EQ(12.0f, style.GetLineHeight());
    const UTF16String text("ab cd");
    EXPECT_EQ(5, style.GetNumCharactersThatFitWithinWidth(text, 100));
    // 45 - 5 padding = 40: "ab " is 24, "c" takes it to 34, "d" to 44.
    EXPECT_EQ(4, style.GetNumCharactersThatFitWithinWidth(text, 45));
    EXPECT_EQ(0, style.GetNumCharactersThatFitWithinWidth(text, 10));
    // A character without an advance gives -1 at once.
    EXPECT_EQ(-1, style.GetNumCharactersThatFitWithinWidth(UTF16String("a1b"), 100));
}

TEST_F(GUIStyleMeasure, CursorPositionsIndicesAndSelectionRectangles)
{
    GUIStyle style = MakeStyle();
    style.m_WordWrap = true;
    style.m_ContentOffset = Vector2f(1, 0);
    const Rectf field(10, 20, 30, 100);
    // "ab ab ab" at 30 pixels: one word a line.
    EXPECT_EQ(Vector2f(0, 0), style.GetCursorPixelPosition(State(), field, Content(""), 0)) << "no text, no mesh";
    EXPECT_EQ(Vector2f(11, 20), style.GetCursorPixelPosition(State(), field, Content("ab ab ab"), 0));
    EXPECT_EQ(Vector2f(31, 20), style.GetCursorPixelPosition(State(), field, Content("ab ab ab"), 2));
    EXPECT_EQ(Vector2f(11, 32), style.GetCursorPixelPosition(State(), field, Content("ab ab ab"), 3));
    EXPECT_EQ(3, style.GetCursorStringIndex(State(), field, Content("ab ab ab"), Vector2f(12, 33)));

    // A selection over three lines draws three rectangles; the cursor one.
    GUIStyle::TextSelection selection;
    selection.hasKeyboardFocus = true;
    selection.selectionColor = ColorRGBA(0, 0, 1, 1);
    selection.cursorColor = ColorRGBA(1, 0, 0, 1);
    selection.first = 1;
    selection.last = 7;
    BeginPass(kGUIEventRepaint);
    m_Device.ClearCalls();
    style.DrawWithTextSelection(State(), field, Content("ab ab ab"), selection);
    // The background and the rectangles go through the dynamic buffer; the text is a mesh.
    const int background = 1;
    EXPECT_EQ(background + 3, Submitted());
    m_Device.ClearCalls();
    selection.last = 4;
    style.DrawWithTextSelection(State(), field, Content("ab ab ab"), selection);
    EXPECT_EQ(background + 3, Submitted()) << "adjacent lines: the middle rectangle has height 0";
    m_Device.ClearCalls();
    selection.last = selection.first;
    style.DrawWithTextSelection(State(), field, Content("ab ab ab"), selection);
    EXPECT_EQ(background + 1, Submitted());
    // The cursor at the end of a line that fills the rectangle sits one pixel inside.
    m_Device.ClearCalls();
    GUIStyle line = MakeStyle();
    selection.first = selection.last = 3;
    line.DrawWithTextSelection(State(), Rectf(0, 0, 30, 20), Content("abc"), selection);
    const std::vector<ColoredTexturedVertex> cursor = LastVertices();
    ASSERT_EQ(4u, cursor.size());
    EXPECT_EQ(29.0f, cursor[0].position.x);
    EXPECT_EQ(30.0f, cursor[1].position.x);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), cursor[0].color);
    EndPass();
}
