/*
 * Measures text and images for a style and draws the marks that belong to text editing: cursor,
 * selection and composition underline. Sizes and cursor positions mostly come from one text mesh,
 * laid out inside the padded rectangle, so hit testing, cursor placement and selection agree with
 * each other. The drawing helpers place their rectangles from those positions and share the global
 * GUI clip rectangle, which they narrow for a clipping style and must set back afterwards.
 * DrawWithTextSelection ties it together: background first, then the marks, then the content on
 * top.
 */
#include "Runtime/Input/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"

namespace
{
    // The text laid out as style drawing lays it out, in the normal state's colour.
    CachedTextMesh* MeasuringMesh(const GUIStyle& style, const GUIState& state, const Rectf& rect, const GUIContent& content)
    {
        // Callers here read bounds and cursor positions from the mesh, not its colour. The
        // rectangle must be the whole control, because the padding is removed in the call below;
        // passing an already padded one would remove it twice.
        const ColorRGBA color = MultiplyGUIColors(MultiplyGUIColors(state.m_Color, state.m_ContentColor), style.m_Normal.textColor);
        return style.GetGeneratedMesh(style.m_Padding.Remove(rect), content, GUIColorBytes(color, !state.m_Enabled));
    }

    // A missing mesh counts as zero size, so callers can add or compare the result without a null
    // test.
    Vector2f TextSize(const CachedTextMesh* mesh)
    {
        return mesh != nullptr ? Vector2f(mesh->m_Bounds.width, mesh->m_Bounds.height) : Vector2f(0.0f, 0.0f);
    }

    // A white rectangle with the blend material.
    void DrawSolid(const Rectf& rect, const ColorRGBA& color)
    {
        // Without the white texture nothing is drawn. The alpha is not halved for a disabled GUI,
        // because the callers return before drawing when the state is disabled.
        if (Texture2D* white = GetWhiteTexture())
            DrawGUITexture(rect, white, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, GUIColorBytes(color, false), GetGUIBlendMaterial());
    }
}

// Text and image are measured separately, combined by image position, then padded. For text 30 by
// 12 and an image 20 by 10 with the image left, the content is 50 by 12; padding of 4 on each side
// and 2 above and below makes it 58 by 16.
Vector2f GUIStyle::CalcSize(GUIState& state, const GUIContent& content) const
{
    // Zero means "not fixed". With both sizes fixed no mesh is needed; with one fixed, the other
    // is still measured and the fixed one replaces its side at the end, without padding added.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    const bool hasText = content.m_Text.length > 0;
    const Vector2f text = hasText && m_ImagePosition != kImageOnly ? TextSize(MeasuringMesh(*this, state, Rectf(), content)) : Vector2f(0.0f, 0.0f);
    const Texture* image = GetGUIContentImage(content);
    const Vector2f picture = image != nullptr && m_ImagePosition != kTextOnly ? GetGUIImageSize(image) : Vector2f(0.0f, 0.0f);
    Vector2f size;
    switch (m_ImagePosition)
    {
    case kImageLeft: size = Vector2f(text.x + picture.x, std::max(picture.y, text.y)); break;
    case kImageAbove: size = Vector2f(std::max(text.x, picture.x), text.y + picture.y); break;
    case kImageOnly: size = picture; break;
    case kTextOnly: size = text; break;
    default: break;
    }
    // Empty content still gets the height of one line, so an empty text control does not collapse
    // to its padding. An image-only style is left at zero.
    if (m_ImagePosition != kImageOnly && image == nullptr && !hasText)
        size.y = GetLineHeight();
    size.x = m_FixedWidth != 0.0f ? m_FixedWidth : size.x + float(m_Padding.left) + float(m_Padding.right);
    size.y = m_FixedHeight != 0.0f ? m_FixedHeight : size.y + float(m_Padding.top) + float(m_Padding.bottom);
    return size;
}

// The height for a given content width. The image counts at its full height and is not scaled to
// the width.
float GUIStyle::CalcHeight(GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    const float ih = GetGUIImageSize(GetGUIContentImage(content)).y;
    // The width wraps as given: the padding is not taken off first.
    const Rectf rect(0.0f, 0.0f, width + float(m_Padding.left) + float(m_Padding.right), 1000.0f);
    // The rectangle was widened by the padding because measuring removes it again: width 100 with
    // padding 4 and 4 gives 108 here, and the text wraps at 100.
    const float th = TextSize(MeasuringMesh(*this, state, rect, content)).y;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(th, ih); break;
    case kImageAbove: height = ih + th; break;
    case kImageOnly: height = ih; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + float(m_Padding.top) + float(m_Padding.bottom);
}

// Either output pointer may be null. A fixed width is returned as both limits with no padding
// added. Example: wrapping text 100 wide gives 32 and 100, an image 20 wide on its left makes 52
// and 120, and padding of 4 on each side ends at 60 and 128.
void GUIStyle::CalcMinMaxWidth(GUIState& state, const GUIContent& content, float* minWidth, float* maxWidth) const
{
    float low, high;
    if (m_FixedWidth != 0.0f)
        low = high = m_FixedWidth;
    else
    {
        float f = 0.0f;
        if (content.m_Text.length > 0)
        {
            // The style's font size and font style count only with a font of its own; with a
            // fallback font both are passed as 0.
            const bool ownFont = !m_Font.IsNull() && m_Font.Get() != nullptr;
            const ColorRGBA32 white(255, 255, 255, 255);
            if (const CachedTextMesh* mesh = CachedTextMesh::Get(content.m_Text, GetCurrentFont(), m_Alignment,
                    CachedTextMesh::kAlignmentFromAnchor, 0.0f, 16.0f, 1.0f, m_RichText, true, white, ownFont ? m_FontSize : 0,
                    ownFont ? m_FontStyle : 0))
                f = mesh->m_Bounds.width;
        }
        high = f;
        // Wrapping text can shrink to 32, but text already narrower keeps its own width, so the
        // minimum does not exceed the maximum.
        low = m_WordWrap && f >= 32.0f ? 32.0f : f;
        if (const Texture* image = GetGUIContentImage(content))
        {
            const float w = float(image->GetDataWidth());
            switch (m_ImagePosition)
            {
            // An image-only style discards the text width measured above.
            case kImageOnly: low = high = w; break;
            case kImageAbove: low = std::max(low, w); high = std::max(high, w); break;
            case kImageLeft: low += w; high += w; break;
            default: break;
            }
        }
        const float padding = float(m_Padding.left) + float(m_Padding.right);
        low += padding;
        high += padding;
    }
    if (minWidth != nullptr)
        *minWidth = low;
    if (maxWidth != nullptr)
        *maxWidth = high;
}

float GUIStyle::GetLineHeight() const
{
    const Font* font = GetCurrentFont();
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

// Returns how many leading characters fit between the paddings, or -1 when there is no font or a
// character with zero advance is reached first. With width 50, padding 4 and 4 and advances of 10,
// 42 is available; the fifth character brings the sum to 50, so the result is 4. Empty text gives
// 0.
int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    Font* font = GetCurrentFont();
    if (font == nullptr)
        return -1;
    const dynamic_array<TextFormatChange> noFormats(kMemTempAlloc);
    // The characters are requested from the font before their widths are read. The empty format
    // list means rich text markup is counted as ordinary characters.
    font->CacheFontForText(text.text, text.length, m_FontSize, unsigned(m_FontStyle), noFormats);
    const float available = width - float(m_Padding.left) - float(m_Padding.right);
    float sum = 0.0f;
    for (int i = 0; i < text.length; ++i)
    {
        const float advance = font->GetCharacterWidth(text.text[i], m_FontSize, unsigned(m_FontStyle));
        if (advance == 0.0f)
            return -1;
        sum += advance;
        if (sum > available)
            return i;
    }
    return text.length;
}

// The result includes both the content offset and the clip offset. The drawing code below
// subtracts the clip offset again and so keeps just the content offset.
Vector2f GUIStyle::GetCursorPixelPosition(GUIState& state, const Rectf& position, const GUIContent& content, int index) const
{
    const CachedTextMesh* mesh = MeasuringMesh(*this, state, position, content);
    if (mesh == nullptr)
        return Vector2f(0.0f, 0.0f);
    return mesh->GetCursorPosition(m_Padding.Remove(position), index) + m_ContentOffset + m_ClipOffset;
}

// The inverse of GetCursorPixelPosition: the same offsets are taken off the point before the mesh
// is asked. The two must change together, or a click would land on a different character than the
// cursor shows.
int GUIStyle::GetCursorStringIndex(GUIState& state, const Rectf& position, const GUIContent& content, const Vector2f& point) const
{
    const CachedTextMesh* mesh = MeasuringMesh(*this, state, position, content);
    if (mesh == nullptr)
        return 0;
    return mesh->GetCursorIndex(m_Padding.Remove(position), point - (m_ContentOffset + m_ClipOffset));
}

// Unlike the helpers below, this leaves the clip rectangle as it finds it.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index, const ColorRGBA& cursorColor)
{
    if (!state.m_Enabled)
        return;
    const Vector2f p = GetCursorPixelPosition(state, position, content, index) - m_ClipOffset;
    DrawSolid(Rectf(p.x, p.y, 1.0f, GetLineHeight()), MultiplyGUIColors(state.m_Color, cursorColor));
}

namespace
{
    // The clip of the cursor, selection or underline: the visible rect; when the style clips,
    // the padded rectangle C cut by it and moved by the offsets. C is returned in `area`; true
    // when it was set as the clip.
    bool SetSelectionClip(const GUIStyle& style, const GUIState& state, const Rectf& padded, Rectf& area)
    {
        const Rectf& visible = state.m_ClipState.GetVisibleRect();
        GUIStyle::SetGUIClipRect(visible);
        area = padded;
        if (style.m_TextClipping == 0)
            return false;
        // With a visible rect of (0, 0, 100, 50) and a padded one of (90, 10, 30, 20), the cut is
        // (90, 10, 10, 20); a content offset of 3 across then moves it to x 93. When the two do
        // not meet, the size is held at zero instead of going negative.
        const float left = std::max(padded.x, visible.x), top = std::max(padded.y, visible.y);
        const float right = std::min(padded.x + padded.width, visible.x + visible.width);
        const float bottom = std::min(padded.y + padded.height, visible.y + visible.height);
        const Vector2f offset = style.m_ContentOffset + style.m_ClipOffset;
        area = Rectf(left + offset.x, top + offset.y, std::max(0.0f, right - left), std::max(0.0f, bottom - top));
        GUIStyle::SetGUIClipRect(area);
        return true;
    }

    // Underlines the characters between two indices, given in either order: full-width strips for
    // the lines before the last, then one strip up to the end position.
    void DrawCompositionUnderline(GUIStyle& style, GUIState& state, const Rectf& position, const GUIContent& content,
        const GUIStyleState& chosen, int first, int last)
    {
        if (!state.m_Enabled)
            return;
        Rectf padded;
        const bool clipped = SetSelectionClip(style, state, style.m_Padding.Remove(position), padded);
        const ColorRGBA color = MultiplyGUIColors(MultiplyGUIColors(state.m_Color, chosen.textColor), state.m_ContentColor);
        const float lineHeight = style.GetLineHeight();
        const float thickness = std::max(1.0f, 0.03f * lineHeight);
        const Vector2f a = style.GetCursorPixelPosition(state, position, content, std::min(first, last)) - style.m_ClipOffset;
        const Vector2f b = style.GetCursorPixelPosition(state, position, content, std::max(first, last)) - style.m_ClipOffset;
        // The strip's bottom edge lies at 95% of the line height. For a height of 40 the thickness
        // is 1.2 and the offset 36.8; for 20 the thickness is held at 1 and the offset is 18.
        const float offset = 0.95f * lineHeight - thickness;
        float x = a.x, y = a.y;
        const float step = std::ceil(lineHeight);
        // The small tolerance absorbs rounding between line positions. The step test matters
        // because the line height is 0 without a font, and the loop would then not end.
        while (b.y - y > 0.01f && step > 0.0f)
        {
            DrawSolid(Rectf(x, y + offset, padded.x + padded.width - x + 1.0f, thickness), color);
            y += step;
            x = padded.x;
        }
        DrawSolid(Rectf(x, y + offset, b.x - x + 1.0f, thickness), color);
        if (clipped)
            GUIStyle::SetGUIClipRect(state.m_ClipState.GetVisibleRect());
    }

    void DrawCursorOrSelection(GUIStyle& style, GUIState& state, const Rectf& position, const GUIContent& content,
        const GUIStyle::TextSelection& selection, int first, int last)
    {
        if (!state.m_Enabled)
            return;
        Rectf padded;
        const bool clipped = SetSelectionClip(style, state, style.m_Padding.Remove(position), padded);
        const float lineHeight = style.GetLineHeight();
        // Equal indices mean a cursor, different ones a selection; the selection's ends may come
        // in either order.
        if (first == last)
        {
            Vector2f p = style.GetCursorPixelPosition(state, position, content, first) - style.m_ClipOffset;
            // A cursor at the end of a full line stays one pixel inside.
            if (first == content.m_Text.length && p.x >= position.x + position.width)
                p.x -= 1.0f;
            DrawSolid(Rectf(p.x, p.y, 1.0f, lineHeight), MultiplyGUIColors(state.m_Color, selection.cursorColor));
        }
        else
        {
            const ColorRGBA color = MultiplyGUIColors(state.m_Color, selection.selectionColor);
            const Vector2f a = style.GetCursorPixelPosition(state, position, content, std::min(first, last)) - style.m_ClipOffset;
            const Vector2f b = style.GetCursorPixelPosition(state, position, content, std::max(first, last)) - style.m_ClipOffset;
            if (a.y == b.y)
                DrawSolid(Rectf(a.x, a.y, b.x - a.x + 1.0f, lineHeight), color);
            else
            {
                // A selection over several lines takes up to three rectangles. With a line height
                // of 16, a start at y 0 and an end at y 48, the first covers the rest of the start
                // line, the second runs from 16 for a height of 32, and the third covers the last
                // line up to the end position.
                DrawSolid(Rectf(a.x, a.y, padded.x + padded.width - a.x, lineHeight), color);
                DrawSolid(Rectf(padded.x, a.y + lineHeight, padded.width, b.y - a.y - lineHeight), color);
                // A selection that ends at the very start of a line has nothing to mark there;
                // without this test a strip one pixel wide would appear.
                if (b.x != padded.x)
                    DrawSolid(Rectf(padded.x, b.y, b.x - padded.x + 1.0f, lineHeight), color);
            }
        }
        if (clipped)
            GUIStyle::SetGUIClipRect(state.m_ClipState.GetVisibleRect());
    }
}

void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, const TextSelection& selection)
{
    // Rounding position and size separately can differ by a pixel from rounding edges: x 10.4 with
    // width 50.2 gives a width of 50, whereas edges 10.4 and 60.6 would give 51.
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    // The size is snapped by itself here, where Draw snaps the edges.
    const Rectf r(std::floor(position.x + 0.5f), std::floor(position.y + 0.5f), std::floor(width + 0.5f), std::floor(height + 0.5f));
    const GUIStyleState& chosen = ChooseState(state, selection.isHover, selection.isActive, selection.on, selection.hasKeyboardFocus);
    DrawGUIStyleBackground(*this, state, r, chosen);
    // Without keyboard focus neither cursor, selection nor underline is drawn. The snapped
    // rectangle is passed to the marks and the content alike, which keeps them aligned.
    if (selection.hasKeyboardFocus)
    {
        int first = selection.first;
        if (selection.drawAsComposition)
        {
            DrawCompositionUnderline(*this, state, r, content, chosen, selection.first, selection.last);
            // Making both indices equal turns the following call into a plain cursor at the end of
            // the composition, so the underlined text is not also filled as a selection.
            first = selection.last;
        }
        DrawCursorOrSelection(*this, state, r, content, selection, first, selection.last);
    }
    // The content comes last so that the text stays readable over the selection colour.
    DrawGUIStyleContent(*this, state, r, content, chosen);
}
