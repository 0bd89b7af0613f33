#pragma once

// The style records of the immediate-mode GUI: per-state background and text colour, the four
// rect offsets, font settings, alignment, wrapping, clipping, image placement and sizing. They
// are shared with the managed GUIStyle, GUIStyleState and RectOffset and serialized in skins and
// script fields. Drawing and measurement (GUIStyleDraw.cpp, GUIStyleMeasure.cpp) live with the
// GUI renderer above the fonts and materials; the records and their transfer live here.
#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/EngineString.h"

class Font;
class Texture2D;
class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapTransfer;

// Left, right, top and bottom insets in pixels.
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    RectOffset() {}
    constexpr RectOffset(int32_t l, int32_t r, int32_t t, int32_t b) : left(l), right(r), top(t), bottom(b) {}

    // Sums wrap like the scripts' int arithmetic instead of overflowing.
    constexpr int32_t GetHorizontal() const { return int32_t(uint32_t(left) + uint32_t(right)); }
    constexpr int32_t GetVertical() const { return int32_t(uint32_t(top) + uint32_t(bottom)); }
    // The rectangle grown by the insets, and shrunk by them.
    Rectf Add(const Rectf& r) const;
    Rectf Remove(const Rectf& r) const;
    bool operator==(const RectOffset& o) const { return left == o.left && right == o.right && top == o.top && bottom == o.bottom; }

    static const char* GetTypeString() { return "RectOffset"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void TransferTypeTree(RectOffset& offset, TypeTreeTransfer& transfer);
    static void TransferRead(RectOffset& offset, BinaryReadTransfer& transfer);
    static void TransferWrite(RectOffset& offset, BinaryWriteTransfer& transfer);
};
static_assert(sizeof(RectOffset) == 16, "four 32-bit insets");

// One of the eight looks of a style.
struct GUIStyleState
{
    PPtr<Texture2D> background;
    ColorRGBA textColor = ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);

    static const char* GetTypeString() { return "GUIStyleState"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void TransferTypeTree(GUIStyleState& state, TypeTreeTransfer& transfer);
};
static_assert(sizeof(GUIStyleState) == 20, "an instance id and four floats");

struct GUIContent;
struct UTF16String;
class GUIState;
class CachedTextMesh;

enum { kGUIStyleStateCount = 8, kGUIStyleOffsetCount = 4 };
// ImagePosition: where the image goes relative to the text.
enum { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

class GUIStyle
{
public:
    GUIStyle();

    // States by index: normal, hover, active, focused, then the four "on" states; null outside
    // 0..7. Offsets by index: border, margin, padding, overflow; null outside 0..3.
    GUIStyleState* GetStyleState(int index);
    RectOffset* GetRectOffset(int index);

    // Drawing a control (GUIStyleDraw.cpp): the state chosen by the flags, the background,
    // then the content. The control-ID form works the flags out from the GUI state.
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
        bool hasKeyboardFocus);
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, int controlID, bool on);
    // The style's font, else the default font, else the built-in one.
    Font* GetCurrentFont() const;
    // Null selects the built-in font.
    static void SetDefaultFont(Font* font);
    static Font* GetDefaultFont();
    // The clip rectangle of text drawing, and the clip texture matrix that goes with it.
    static void SetGUIClipRect(const Rectf& rect);
    static const Rectf& GetGUIClipRect();
    // The state a control draws with: only states with a background count.
    const GUIStyleState& ChooseState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    // Where the image and the text go within the padded rectangle (zero rectangles for what is
    // absent), and the size of both together.
    struct ContentRects
    {
        Rectf image;
        Rectf text;
        Vector2f size;
    };
    ContentRects LayoutContent(const Rectf& padded, const Vector2f& imageSize, const Vector2f& textSize) const;
    // The text laid out for drawing and measuring within the rectangle (null without text).
    CachedTextMesh* GetGeneratedMesh(const Rectf& rect, const GUIContent& content, const ColorRGBA32& color) const;

    // Measurement, cursor and selection (GUIStyleMeasure.cpp).
    Vector2f CalcSize(GUIState& state, const GUIContent& content) const;
    float CalcHeight(GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(GUIState& state, const GUIContent& content, float* minWidth, float* maxWidth) const;
    float GetLineHeight() const;
    // The index of the first character past the width, the length when all fit, -1 when a
    // character has no advance.
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;
    Vector2f GetCursorPixelPosition(GUIState& state, const Rectf& position, const GUIContent& content, int index) const;
    int GetCursorStringIndex(GUIState& state, const Rectf& position, const GUIContent& content, const Vector2f& point) const;
    void DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index, const ColorRGBA& cursorColor);
    struct TextSelection
    {
        int first = 0;
        int last = 0;
        ColorRGBA cursorColor;
        ColorRGBA selectionColor;
        bool isHover = false;
        bool isActive = false;
        bool on = false;
        bool hasKeyboardFocus = false;
        bool drawAsComposition = false;
    };
    void DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, const TextSelection& selection);

    static const char* GetTypeString() { return "GUIStyle"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void TransferTypeTree(GUIStyle& style, TypeTreeTransfer& transfer);
    static void TransferRead(GUIStyle& style, BinaryReadTransfer& transfer);
    static void TransferWrite(GUIStyle& style, BinaryWriteTransfer& transfer);
    // The eight backgrounds in state order, then the font, through the remap functor.
    static void TransferRemap(GUIStyle& style, RemapTransfer& transfer);

    EngineString m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
    GUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    PPtr<Font> m_Font;
    // TextAnchor 0..8.
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    // 0 lets text overflow; anything else clips.
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset;
    // Not serialized.
    Vector2f m_ClipOffset;
    // 0 means not fixed.
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    // 0 uses the font's own size.
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
};
