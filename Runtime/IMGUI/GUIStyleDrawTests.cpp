#include "Runtime/IMGUI/IMGUITestSupport.h"

#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Shaders/Material.h"

using namespace IMGUITests;

namespace
{
class GUIStyleDraw : public GUIDrawingTest
{
protected:
    // The four states of each set get their own background (where asked) and text colour.
    GUIStyle StyleWithBackgrounds(const char* which)
    {
        GUIStyle style;
        for (int i = 0; i < kGUIStyleStateCount; ++i)
        {
            GUIStyleState* state = style.GetStyleState(i);
            state->textColor = ColorRGBA(float(i) / 8.0f, 0, 0, 1);
            if (which[i] == 'x')
                state->background = PPtr<Texture2D>(MakeTexture(8, 8));
        }
        return style;
    }

    int StateIndex(GUIStyle& style, const GUIStyleState& chosen)
    {
        for (int i = 0; i < kGUIStyleStateCount; ++i)
            if (style.GetStyleState(i) == &chosen)
                return i;
        return -1;
    }

    Matrix4x4f ClipTextureMatrix()
    {
        int index = -1;
        BuiltinShaderParamNames::FindMatrix("_GUIClipTextureMatrix", &index);
        Matrix4x4f m;
        memcpy(m.GetPtr(), m_Device.GetBuiltinParamValues().GetMatrix(index).m, sizeof(float) * 16);
        return m;
    }
};

struct ChoiceCase
{
    const char* backgrounds; // normal, hover, active, focused, on normal, on hover, on active, on focused
    bool hover, active, on, focus, enabled;
    int expected;
};
} // namespace

TEST_F(GUIStyleDraw, TheStateIsChosenByItsBackground)
{
    const ChoiceCase cases[] = {
        { "xxxxxxxx", false, false, false, false, true, 0 },
        { "xxxxxxxx", true, false, false, false, true, 1 },
        { "x.xx....", true, false, false, false, true, 0 },   // a hover state without background never shows
        { "xxxxxxxx", true, true, false, false, true, 2 },
        { "xx.xxxxx", true, true, false, false, true, 1 },    // active needs its own background
        { "xxxxxxxx", false, true, false, false, true, 0 },   // active only with hover
        { "xxxxxxxx", false, false, false, true, true, 3 },
        { "xxx.....", false, false, false, true, true, 1 },   // focus falls back to hover, even without hover
        { "xxxxxxxx", true, true, false, true, true, 2 },     // pressing beats focus
        { "xxxxxxxx", true, false, true, false, true, 5 },
        { "xxxxx...", true, false, true, false, true, 4 },
        { "xxxx....", true, false, true, false, true, 0 },    // on without any on background
        { "xxxxxxxx", true, true, false, true, false, 0 },    // disabled: normal
        { "xxxxxxxx", true, true, true, true, false, 4 },     // disabled and on: on normal
        { "xxxx.xxx", true, true, true, true, false, 0 },     // ... or normal without its background
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.backgrounds << " hover " << c.hover << " active " << c.active << " on " << c.on
                                        << " focus " << c.focus << " enabled " << c.enabled);
        GUIStyle style = StyleWithBackgrounds(c.backgrounds);
        State().m_Enabled = c.enabled;
        EXPECT_EQ(c.expected, StateIndex(style, style.ChooseState(State(), c.hover, c.active, c.on, c.focus)));
    }
}

TEST_F(GUIStyleDraw, ContentIsLaidOutByImagePositionAndAnchor)
{
    struct Case
    {
        int imagePosition;
        int alignment;
        Vector2f image, text;
        Rectf expectedImage, expectedText;
    };
    const Rectf p(10, 20, 100, 40);
    const Case cases[] = {
        // Image left of the text, upper left: the text one pixel after the image, both centred on the line.
        { kImageLeft, 0, Vector2f(20, 10), Vector2f(30, 12), Rectf(10, 21, 20, 10), Rectf(31, 20, 30, 12) },
        // Middle centre: the pair centred in the rectangle.
        { kImageLeft, 4, Vector2f(20, 10), Vector2f(30, 12), Rectf(35, 35, 20, 10), Rectf(56, 34, 30, 12) },
        // An image larger than the rectangle is scaled down to fit, never up.
        { kImageOnly, 0, Vector2f(200, 20), Vector2f(0, 0), Rectf(10, 20, 100, 10), Rectf() },
        { kImageOnly, 8, Vector2f(10, 10), Vector2f(0, 0), Rectf(100, 50, 10, 10), Rectf() },
        // Image above the text, lower right: each centred over the wider.
        { kImageAbove, 8, Vector2f(10, 10), Vector2f(30, 12), Rectf(90, 38, 10, 10), Rectf(80, 48, 30, 12) },
        { kTextOnly, 2, Vector2f(0, 0), Vector2f(30, 12), Rectf(), Rectf(80, 20, 30, 12) },
        // Left of a text that fills the width: the image shrinks to what is left.
        { kImageLeft, 0, Vector2f(40, 40), Vector2f(80, 12), Rectf(10, 20, 20, 20), Rectf(31, 24, 80, 12) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "position " << c.imagePosition << " alignment " << c.alignment);
        GUIStyle style;
        style.m_ImagePosition = c.imagePosition;
        style.m_Alignment = c.alignment;
        const GUIStyle::ContentRects rects = style.LayoutContent(p, c.image, c.text);
        EXPECT_EQ(c.expectedImage, rects.image);
        EXPECT_EQ(c.expectedText, rects.text);
    }
}

TEST_F(GUIStyleDraw, ABackgroundIsDrawnSnappedGrownByItsOverflowWithItsBordersAndColour)
{
    GUIStyle style = MakeStyle();
    style.m_Overflow = RectOffset(2, 3, 4, 5);
    style.m_Border = RectOffset(6, 6, 6, 6);
    BeginPass(kGUIEventRepaint);
    State().m_Color = ColorRGBA(1, 0.5f, 1, 1);
    State().m_BackgroundColor = ColorRGBA(0.5f, 1, 1, 1);
    style.Draw(State(), Rectf(10.4f, 20.6f, 50.2f, 30.0f), Content(""), false, false, false, false);
    EndPass();
    ASSERT_EQ(1, Submitted());
    EXPECT_EQ(1, m_Device.CountCalls("DynamicVBO::SubmitChunk 16 54")) << "nine cells for a bordered background";
    EXPECT_GE(m_Device.CountCalls("DynamicVBO::DrawChunk"), 1) << "drawn with the blend material";
    const std::vector<ColoredTexturedVertex> v = LastVertices();
    ASSERT_EQ(16u, v.size());
    // The edges snap to (10, 21)-(61, 51), then grow by the overflow.
    EXPECT_EQ(8.0f, v[0].position.x);
    EXPECT_EQ(64.0f, v[3].position.x);
    EXPECT_EQ(56.0f, v[0].position.y);
    EXPECT_EQ(17.0f, v[15].position.y);
    EXPECT_EQ(ColorRGBA32(128, 128, 255, 255), v[0].color);

    // Disabled: the alpha is halved.
    State().m_Enabled = false;
    BeginPass(kGUIEventRepaint);
    State().m_Enabled = false;
    style.Draw(State(), Rectf(10, 20, 50, 30), Content(""), false, false, false, false);
    EndPass();
    EXPECT_EQ(128, LastVertices()[0].color.a);
}

TEST_F(GUIStyleDraw, OnlyControlsAboveOrBelowTheClipAreSkipped)
{
    GUIStyle style = MakeStyle();
    struct Case
    {
        Rectf control;
        int drawn;
    };
    // The clip's visible rect is (0, 0, 100, 50) in local coordinates.
    const Case cases[] = {
        { Rectf(10, 10, 20, 20), 1 },
        { Rectf(10, -40, 20, 20), 0 },   // above
        { Rectf(10, 60, 20, 20), 0 },    // below
        { Rectf(-50, 10, 20, 20), 1 },   // left: drawn and cut by the clip texture
        { Rectf(150, 10, 20, 20), 1 },   // right
    };
    for (const Case& c : cases)
    {
        m_Device.ClearCalls();
        BeginPass(kGUIEventRepaint);
        State().m_ClipState.Push(Event(), Rectf(30, 40, 100, 50), Vector2f(), Vector2f(), false);
        style.Draw(State(), c.control, Content(""), false, false, false, false);
        State().m_ClipState.Pop(Event());
        EndPass();
        EXPECT_EQ(c.drawn, Submitted()) << c.control.x << "," << c.control.y;
    }
}

TEST_F(GUIStyleDraw, TextIsDrawnAtTheMeshOffsetAndClippedOnlyWhenItOverflows)
{
    GUIStyle style = MakeStyle();
    style.m_Padding = RectOffset(4, 4, 2, 2);
    style.m_Alignment = 4;
    BeginPass(kGUIEventRepaint);
    style.Draw(State(), Rectf(0, 0, 100, 30), Content("ab"), false, false, false, false);
    EXPECT_GE(m_Device.CountCalls("SetViewMatrix"), 2) << "the text's own view, then the previous one";
    // The text fits: the clip rectangle is the visible rect again afterwards.
    EXPECT_EQ(State().m_ClipState.GetVisibleRect(), GUIStyle::GetGUIClipRect());

    // Clipping text that overflows cuts it to the padded rectangle moved by the offsets.
    style.m_TextClipping = 1;
    style.m_ContentOffset = Vector2f(3, 0);
    m_Device.ClearCalls();
    style.Draw(State(), Rectf(0, 0, 15, 30), Content("abcdef"), false, false, false, false);
    EndPass();
    EXPECT_EQ(State().m_ClipState.GetVisibleRect(), GUIStyle::GetGUIClipRect()) << "restored after the text";

    // SetGUIClipRect maps the rectangle onto the clip texture's inner texels.
    GUIStyle::SetGUIClipRect(Rectf(10, 20, 100, 50));
    const Matrix4x4f m = ClipTextureMatrix();
    EXPECT_FLOAT_EQ(0.875f / 100.0f, m[0]);
    EXPECT_FLOAT_EQ(0.875f / 50.0f, m[5]);
    EXPECT_FLOAT_EQ(0.0625f - 0.875f * 10.0f / 100.0f, m[12]);
    EXPECT_FLOAT_EQ(0.0625f - 0.875f * 20.0f / 50.0f, m[13]);
}

TEST_F(GUIStyleDraw, TheControlIDFormWorksOutHoverActiveAndFocusAndTheTooltip)
{
    GUIStyle style = StyleWithBackgrounds("xxxx....");
    const Rectf button(10, 10, 50, 20);
    struct Case
    {
        Vector2f mouse;
        int hot;
        int keyboard;
        bool mouseUsed;
        int expectedState;
        bool tooltip;
    };
    const int id = 77;
    const Case cases[] = {
        { Vector2f(20, 15), 0, 0, true, 1, true },     // hover
        { Vector2f(20, 15), id, 0, true, 2, true },    // pressed
        { Vector2f(20, 15), 5, 0, true, 0, true },     // another control is hot: no hover
        { Vector2f(200, 15), id, 0, false, 0, true },  // hot but outside: no hover, still the tooltip
        { Vector2f(200, 15), 0, id, false, 3, false }, // keyboard focus
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mouse.x << " hot " << c.hot << " keyboard " << c.keyboard);
        CleanupGUIState();
        BeginPass(kGUIEventRepaint, c.mouse);
        State().SetHotControl(c.hot);
        State().m_KeyboardControl = c.keyboard;
        m_Device.ClearCalls();
        style.Draw(State(), button, Content("", nullptr, "tip"), id, false);
        EXPECT_EQ(c.mouseUsed, State().m_MouseUsed);
        EXPECT_EQ(c.tooltip, State().GetMouseTooltip() != nullptr);
        EXPECT_EQ(c.keyboard == id, State().GetKeyboardTooltip() != nullptr);
        // The chosen state shows in the background's texture binding: compare by choosing again.
        const bool inside = button.Contains(c.mouse.x, c.mouse.y);
        const GUIStyleState& chosen = style.ChooseState(State(), inside && (c.hot == 0 || c.hot == id), c.hot == id && inside, false,
            c.keyboard == id);
        EXPECT_EQ(c.expectedState, StateIndex(style, chosen));
        EndPass();
        State().SetHotControl(0);
    }
}

TEST_F(GUIStyleDraw, ButtonsAndTogglesFollowThePressReleaseAndSpaceKey)
{
    GUIStyle style = MakeStyle();
    const Rectf r(10, 10, 50, 20);
    ObjectGUIState object;
    // One button per pass: the same control ID every time.
    auto pass = [&](int type, const Vector2f& mouse, int character = 0) {
        BeginPass(type, mouse);
        Event().character = uint16_t(character);
        State().BeginOnGUI(&object);
        const bool result = DoButton(State(), r, Content("ok"), style);
        State().EndOnGUI();
        const int after = Event().type;
        EndPass();
        return std::make_pair(result, after);
    };
    EXPECT_EQ(std::make_pair(false, int(kGUIEventUsed)), pass(kGUIEventMouseDown, Vector2f(20, 15)));
    const int id = State().GetHotControl();
    EXPECT_NE(0, id);
    EXPECT_EQ(std::make_pair(false, int(kGUIEventUsed)), pass(kGUIEventMouseDrag, Vector2f(25, 15)));
    EXPECT_EQ(std::make_pair(true, int(kGUIEventUsed)), pass(kGUIEventMouseUp, Vector2f(25, 15)));
    EXPECT_TRUE(State().m_Changed);
    EXPECT_EQ(0, State().GetHotControl());

    // Pressed inside, released outside: false, but the hot control is given up.
    pass(kGUIEventMouseDown, Vector2f(20, 15));
    EXPECT_EQ(std::make_pair(false, int(kGUIEventUsed)), pass(kGUIEventMouseUp, Vector2f(200, 15)));
    EXPECT_EQ(0, State().GetHotControl());
    // A press outside is not taken; the space key clicks only with keyboard focus.
    EXPECT_EQ(std::make_pair(false, int(kGUIEventMouseDown)), pass(kGUIEventMouseDown, Vector2f(200, 15)));
    EXPECT_EQ(std::make_pair(false, int(kGUIEventKeyDown)), pass(kGUIEventKeyDown, Vector2f(), ' '));
    State().m_KeyboardControl = id;
    EXPECT_EQ(std::make_pair(true, int(kGUIEventUsed)), pass(kGUIEventKeyDown, Vector2f(), ' '));
    m_Device.ClearCalls();
    EXPECT_EQ(std::make_pair(false, int(kGUIEventRepaint)), pass(kGUIEventRepaint, Vector2f()));
    EXPECT_GE(Submitted(), 1);

    // The toggle flips on release inside and on the space key.
    BeginPass(kGUIEventMouseDown, Vector2f(20, 15));
    EXPECT_TRUE(DoToggle(State(), r, 900, true, Content("t"), style));
    EndPass();
    BeginPass(kGUIEventMouseUp, Vector2f(20, 15));
    EXPECT_FALSE(DoToggle(State(), r, 900, true, Content("t"), style));
    EndPass();
    State().m_KeyboardControl = 900;
    BeginPass(kGUIEventKeyDown);
    Event().character = ' ';
    EXPECT_TRUE(DoToggle(State(), r, 900, false, Content("t"), style));
    EndPass();

    // A label draws on repaint only and shows its tooltip under the mouse.
    m_Device.ClearCalls();
    BeginPass(kGUIEventMouseDown, Vector2f(20, 15));
    DoLabel(State(), r, Content("l", nullptr, "tip"), style);
    EndPass();
    EXPECT_EQ(0, Submitted());
    BeginPass(kGUIEventRepaint, Vector2f(20, 15));
    DoLabel(State(), r, Content("l", nullptr, "tip"), style);
    EXPECT_NE(nullptr, State().GetMouseTooltip());
    EndPass();
    EXPECT_GE(Submitted(), 1);
}

TEST_F(GUIStyleDraw, TheMaterialsAreHiddenAndMadeWithTheClipTexture)
{
    Kesto::Material* blend = GetGUIBlendMaterial();
    Kesto::Material* text = GetGUITextMaterial();
    Kesto::Material* blit = GetGUIBlitMaterial();
    ASSERT_NE(nullptr, blend);
    ASSERT_NE(nullptr, text);
    ASSERT_NE(nullptr, blit);
    EXPECT_EQ(13, blend->GetHideFlags());
    EXPECT_EQ(blend, GetGUIBlendMaterial()) << "made once";
    Texture2D* clip = InitializeGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(16, clip->GetDataWidth());
    EXPECT_EQ(13, clip->GetHideFlags());

    // Without a built-in font the last fallback is reported once.
    GUIStyle::SetDefaultFont(nullptr);
    GUIStyle style;
    LogCapture log;
    EXPECT_EQ(nullptr, style.GetCurrentFont());
    style.m_Font = PPtr<Font>(m_Font);
    EXPECT_EQ(m_Font, style.GetCurrentFont());
    EXPECT_LE(log.Count("Couldn't load default font or font material!"), 1);
}
