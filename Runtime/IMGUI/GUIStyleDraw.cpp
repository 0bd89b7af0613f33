/*
 * Draws a GUI style: snaps its rectangle to whole pixels, picks one of its states, then paints the
 * background and the text and image over it. The Draw overload with a control ID works out hover,
 * active and focus from the mouse and the GUI state, calls the overload that takes flags, and then
 * passes on the tooltip. Content is measured through a cached text mesh, placed by LayoutContent
 * and drawn last. The clip rectangle is shared by everything drawn, so code that narrows it has to
 * put the visible rectangle back.
 */
#include "Runtime/Input/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    PPtr<Font> s_DefaultFont;
    Rectf s_GUIClipRect;
    // Keeps the missing-font error to one report, as the font is asked for again with each text
    // drawn without one.
    bool s_MissingFontReported = false;

    const FastPropertyName kColor = ShaderPropertyID("_Color");
    const FastPropertyName kMainTex = ShaderPropertyID("_MainTex");

    // Halves go up for negative values too: 2.5 gives 3 and -0.5 gives 0, so rounding behaves the
    // same on both sides of zero.
    float Snap(float v) { return std::floor(v + 0.5f); }

    Font* LookUpBuiltinFont()
    {
        Font* font = GetBuiltinFont();
        if (font == nullptr && !s_MissingFontReported)
        {
            s_MissingFontReported = true;
            ErrorString("Couldn't load default font or font material!");
        }
        return font;
    }
}

ColorRGBA MultiplyGUIColors(const ColorRGBA& a, const ColorRGBA& b)
{
    return ColorRGBA(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The colour is taken by value, so halving the alpha for a disabled GUI leaves the caller's colour
// alone. It happens before the conversion to bytes.
ColorRGBA32 GUIColorBytes(ColorRGBA color, bool halveAlpha)
{
    if (halveAlpha)
        color.a *= 0.5f;
    return ColorRGBA32(color);
}

Texture* GetGUIContentImage(const GUIContent& content)
{
    return content.m_Image != 0 ? PPtr<Texture>::FromInstanceID(content.m_Image).Get() : nullptr;
}

// No image gives a size of 0 x 0, which LayoutContent reads as nothing to place.
Vector2f GetGUIImageSize(const Texture* image)
{
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0.0f, 0.0f);
}

void DrawGUITextMesh(CachedTextMesh& mesh, const Rectf& textRect)
{
    Kesto::Material* material = GetGUITextMaterial();
    Font* font = mesh.GetFont();
    if (material == nullptr || font == nullptr || !HasGfxDevice())
        return;
    // White, because GetGeneratedMesh already passes the text colour to the mesh and any other
    // value here would tint it a second time.
    material->SetColor(kColor, ColorRGBA(1.0f, 1.0f, 1.0f, 1.0f));
    Texture* glyphs = font->m_Texture.Get();
    // The font's own texture comes first; the main texture of its default material is the
    // fallback.
    if (glyphs == nullptr)
        if (Kesto::Material* fontMaterial = font->m_DefaultMaterial.Get())
            glyphs = fontMaterial->GetTexture(kMainTex);
    material->SetTexture(kMainTex, glyphs);

    const Vector2f origin = mesh.GetTextOffset(textRect);
    GfxDevice& device = GetGfxDevice();
    // Must be created before the view matrix is changed, so that Restore at the end brings back
    // the caller's matrices.
    DeviceMVPMatricesState saved;
    Matrix4x4f view;
    // The position goes into the view matrix and not into the mesh, so one cached mesh can be
    // drawn at different places.
    view.SetTranslate(Vector3f(origin.x, origin.y, 0.0f));
    device.SetViewMatrix(view.GetPtr());
    device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());
    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass, 0))
            mesh.Render(*channels);
    saved.Restore();
}

Font* GUIStyle::GetDefaultFont()
{
    return s_DefaultFont.Get();
}

// Null selects the built-in Arial, so passing null resets the default rather than leaving it
// empty.
void GUIStyle::SetDefaultFont(Font* font)
{
    if (font == nullptr)
        font = GetDefaultResourceTable().GetResource<Font>("Arial.ttf");
    s_DefaultFont = PPtr<Font>(font);
}

// Tries the style's font, then the default font, then the built-in one. The result can still be
// null, and DrawGUITextMesh draws nothing for a mesh without a font.
Font* GUIStyle::GetCurrentFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    if (Font* font = s_DefaultFont.Get())
        return font;
    return LookUpBuiltinFont();
}

void GUIStyle::SetGUIClipRect(const Rectf& rect)
{
    s_GUIClipRect = rect;
    // Rectangle and matrix must change together, or the shader would go on clipping against the
    // previous rectangle.
    SetGUIClipTextureMatrix(MakeGUIClipTextureMatrix(rect));
}

const Rectf& GUIStyle::GetGUIClipRect()
{
    return s_GUIClipRect;
}

// Later checks override earlier ones: focus beats hover, and a press under the mouse beats both.
// Example: with hover and focus set but no focused background, the hover state is chosen.
const GUIStyleState& GUIStyle::ChooseState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    const GUIStyleState* set[4] = { &m_Normal, &m_Hover, &m_Active, &m_Focused };
    if (on)
    {
        set[0] = &m_OnNormal;
        set[1] = &m_OnHover;
        set[2] = &m_OnActive;
        set[3] = &m_OnFocused;
    }
    // A state counts only if its background resolves to a texture. One that sets just a text
    // colour is passed over, and its text colour with it.
    auto hasBackground = [](const GUIStyleState* s) { return !s->background.IsNull() && s->background.Get() != nullptr; };
    const GUIStyleState* candidate = set[0];
    if (isHover && hasBackground(set[1]))
        candidate = set[1];
    if (hasKeyboardFocus)
    {
        if (hasBackground(set[3]))
            candidate = set[3];
        else if (hasBackground(set[1]))
            candidate = set[1];
    }
    // Active needs hover as well, so a pressed control loses its active look when the mouse leaves
    // it.
    if (isHover && isActive && hasBackground(set[2]))
        candidate = set[2];

    // A disabled GUI gets the plain normal or on-normal state, whatever the flags say.
    const GUIStyleState* chosen;
    if (!on)
        chosen = state.m_Enabled ? candidate : &m_Normal;
    else
        chosen = state.m_Enabled && hasBackground(candidate) ? candidate : &m_OnNormal;
    // The last fallback is m_Normal even for an "on" style, and it is returned whether or not it
    // has a background.
    return hasBackground(chosen) ? *chosen : m_Normal;
}

// Scales the image, adds up the content size, anchors that block in p, then splits it. Example: 64
// x 64 image left of 40 x 16 text in an 80 x 32 area at the origin, anchor 4. The scale is
// min(32/64, 40/64) = 0.5, so the image is 32 x 32 and the block 72 x 32. The image lands at (4,
// 0) and the text at (37, 8).
GUIStyle::ContentRects GUIStyle::LayoutContent(const Rectf& p, const Vector2f& imageSize, const Vector2f& textSize) const
{
    const float iw = imageSize.x, ih = imageSize.y, tw = textSize.x, th = textSize.y;
    float sw = 0.0f, sh = 0.0f;
    if (iw > 0.0f)
    {
        float s;
        switch (m_ImagePosition)
        {
        case kImageLeft: s = std::min(p.height / ih, (p.width - tw) / iw); break;
        case kImageAbove: s = std::min(p.width / iw, (p.height - th) / ih); break;
        case kImageOnly: s = std::min(p.height / ih, p.width / iw); break;
        default: s = 0.0f; break;
        }
        // Images shrink but never grow. When the text alone is wider or taller than the area the
        // scale turns negative, becomes 0 here, and the image is left out.
        s = std::min(std::max(s, 0.0f), 1.0f);
        sw = Snap(iw * s);
        sh = Snap(ih * s);
    }

    ContentRects out;
    float cw = 0.0f, ch = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: cw = tw + sw; ch = std::max(sh, th); break;
    case kImageAbove: cw = std::max(sw, tw); ch = sh + th; break;
    case kImageOnly: cw = sw; ch = sh; break;
    case kTextOnly: cw = tw; ch = th; break;
    default: break;
    }
    out.size = Vector2f(cw, ch);

    // Anchors run in rows of three from the top left: 5 gives h = 1 and v = 0.5, the middle of the
    // right edge. Values outside 0 to 8 fall back to the top left.
    const int anchor = m_Alignment >= 0 && m_Alignment <= 8 ? m_Alignment : 0;
    const float h = float(anchor % 3) / 2.0f, v = float(anchor / 3) / 2.0f;
    // For content wider than p the difference is negative, so a centred block sticks out equally
    // on both sides.
    const float x = Snap(p.x + (p.width - cw) * h + m_ContentOffset.x);
    const float y = Snap(p.y + (p.height - ch) * v + m_ContentOffset.y);
    switch (m_ImagePosition)
    {
    case kImageLeft:
        if (sw > 0.0f)
            out.image = Rectf(x, y + (ch - sh) / 2.0f, sw, sh);
        if (tw > 0.0f)
            out.text = Rectf(sw > 0.0f ? x + sw + 1.0f : x, y + (ch - th) / 2.0f, tw, th);
        break;
    case kImageAbove:
    case kImageOnly:
        if (sw > 0.0f)
            out.image = Rectf(Snap(x + (cw - sw) / 2.0f), y, sw, sh);
        if (m_ImagePosition == kImageAbove && tw > 0.0f)
            out.text = Rectf(Snap(x + (cw - tw) / 2.0f), y + sh, tw, th);
        break;
    case kTextOnly:
        if (tw > 0.0f)
            out.text = Rectf(x, y, tw, th);
        break;
    default:
        break;
    }
    return out;
}

CachedTextMesh* GUIStyle::GetGeneratedMesh(const Rectf& rect, const GUIContent& content, const ColorRGBA32& color) const
{
    // Null means no text; DrawGUIStyleContent then counts the text size as zero.
    if (content.m_Text.length == 0 || m_ImagePosition == kImageOnly)
        return nullptr;
    float wrapWidth = 0.0f;
    if (m_WordWrap)
    {
        wrapWidth = rect.width;
        const Vector2f image = GetGUIImageSize(GetGUIContentImage(content));
        if (m_ImagePosition == kImageLeft && image.x > 0.0f && image.y > 0.0f)
        {
            // The text size is not known yet, so the image is fitted to the rectangle alone.
            // Example: a 64 x 64 image in a 200 x 32 area scales by 0.5 and takes 32, leaving a
            // wrap width of 168.
            const float s = std::min(std::max(std::min(rect.height / image.y, rect.width / image.x), 0.0f), 1.0f);
            wrapWidth -= Snap(image.x * s);
        }
    }
    return CachedTextMesh::Get(content.m_Text, GetCurrentFont(), m_Alignment, CachedTextMesh::kAlignmentFromAnchor, wrapWidth,
        16.0f, 1.0f, m_RichText, true, color, m_FontSize, m_FontStyle);
}

void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
    bool hasKeyboardFocus)
{
    // A fixed size of 0 means not fixed, and the given rectangle's size is used.
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : position.height;
    const float x0 = Snap(position.x), y0 = Snap(position.y);
    // Both edges are snapped instead of the size, so neighbours meet without a gap. With x 10.4
    // and width 20.3 the edges become 10 and 31, and a neighbour starting at 30.7 also begins at
    // 31.
    const float x1 = Snap(position.x + width), y1 = Snap(position.y + height);
    const Rectf r(x0, y0, x1 - x0, y1 - y0);

    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    // Checks top and bottom only; a rectangle off to the side goes on and is cut by the clip
    // rectangle.
    if (y1 < visible.y || y0 > visible.y + visible.height)
        return;
    // Because ChooseState wants hover for the active state, disallowing hover takes away the
    // active look too.
    const bool hover = isHover && state.GetControlState().mouseHoverAllowed;
    const GUIStyleState& chosen = ChooseState(state, hover, isActive, on, hasKeyboardFocus);
    DrawGUIStyleBackground(*this, state, r, chosen);
    DrawGUIStyleContent(*this, state, r, content, chosen);
}

void DrawGUIStyleBackground(const GUIStyle& style, GUIState& state, const Rectf& r, const GUIStyleState& chosen)
{
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    // Set before the early return, so the visible rectangle is in force even for a style without a
    // background.
    GUIStyle::SetGUIClipRect(visible);
    Texture2D* background = chosen.background.Get();
    if (background == nullptr)
        return;
    const ColorRGBA32 color = GUIColorBytes(MultiplyGUIColors(state.m_Color, state.m_BackgroundColor), !state.m_Enabled);
    // Overflow enlarges just the painted background; the content is still placed from r.
    const Rectf grown = style.m_Overflow.Add(r);
    DrawGUITexture(grown, background, Rectf(0.0f, 0.0f, 1.0f, 1.0f), style.m_Border.left, style.m_Border.right, style.m_Border.top,
        style.m_Border.bottom, color, GetGUIBlendMaterial());
}

void DrawGUIStyleContent(const GUIStyle& style, GUIState& state, const Rectf& r, const GUIContent& content, const GUIStyleState& chosen)
{
    const Rectf& visible = state.m_ClipState.GetVisibleRect();
    const ColorRGBA imageColor = MultiplyGUIColors(state.m_Color, state.m_ContentColor);
    // The state's text colour tints the text but not the image, which gets only the GUI's own
    // colours.
    const ColorRGBA32 textBytes = GUIColorBytes(MultiplyGUIColors(chosen.textColor, imageColor), !state.m_Enabled);
    const ColorRGBA32 imageBytes = GUIColorBytes(imageColor, !state.m_Enabled);

    const Rectf padded = style.m_Padding.Remove(r);
    Texture* image = style.m_ImagePosition != kTextOnly ? GetGUIContentImage(content) : nullptr;
    // The mesh has to exist before the layout, since its bounds supply the text size.
    CachedTextMesh* mesh = style.GetGeneratedMesh(padded, content, textBytes);
    const Vector2f textSize = mesh != nullptr ? Vector2f(mesh->m_Bounds.width, mesh->m_Bounds.height) : Vector2f(0.0f, 0.0f);
    const GUIStyle::ContentRects rects = style.LayoutContent(padded, GetGUIImageSize(image), textSize);

    bool clipped = false;
    // Narrows the clip only when the content is larger than the padded area. Example: a padded
    // area (10, 10, 50, 20) without offsets and a visible rectangle (0, 0, 40, 100) give the clip
    // (10, 10, 30, 20).
    if (style.m_TextClipping != 0 && (rects.size.x > padded.width || rects.size.y > padded.height))
    {
        const Vector2f offset = style.m_ContentOffset + style.m_ClipOffset;
        const float left = std::max(padded.x + offset.x, visible.x), top = std::max(padded.y + offset.y, visible.y);
        const float right = std::min(padded.x + offset.x + padded.width, visible.x + visible.width);
        const float bottom = std::min(padded.y + offset.y + padded.height, visible.y + visible.height);
        // Nothing of the area is visible. The clip rectangle has not been narrowed yet, so there
        // is nothing to restore.
        if (right - left <= 0.0f || bottom - top <= 0.0f)
            return;
        GUIStyle::SetGUIClipRect(Rectf(left, top, right - left, bottom - top));
        clipped = true;
    }
    else
        GUIStyle::SetGUIClipRect(visible);

    if (rects.text.width != 0.0f && mesh != nullptr)
        DrawGUITextMesh(*mesh, rects.text);
    if (rects.image.width != 0.0f && image != nullptr)
        DrawGUITexture(rects.image, image, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, imageBytes, GetGUIBlendMaterial());
    // Puts the visible rectangle back, or whatever is drawn next would be clipped to this
    // control's content.
    if (clipped)
        GUIStyle::SetGUIClipRect(visible);
}

void GUIStyle::Draw(GUIState& state, const Rectf& position, const GUIContent& content, int controlID, bool on)
{
    const Vector2f& mouse = state.GetEvent().mousePosition;
    const bool inside = position.Contains(mouse.x, mouse.y);
    const bool insideClip = state.m_ClipState.GetEnabled();
    const int hot = state.GetHotControl();
    bool hover = false;
    if (inside && insideClip)
    {
        state.m_MouseUsed = true;
        // While another control is hot this one shows no hover: with control 5 held, moving over
        // control 6 does not highlight it.
        hover = controlID == hot || hot == 0;
    }
    const bool focus = controlID == state.m_KeyboardControl && state.m_Enabled && state.m_KeyboardFocusShown;
    // The hot control looks pressed only while the mouse is over it, so dragging off shows that a
    // release there will not count.
    const bool active = controlID == hot && inside && state.m_Enabled;
    Draw(state, position, content, hover, active, on, focus);

    if (content.m_Tooltip.length > 0)
    {
        // A hot control keeps its tooltip even after the mouse has left it. The keyboard tooltip
        // is set separately, so both can be present at once.
        if ((inside && insideClip) || active || controlID == hot)
            state.SetMouseTooltip(content.m_Tooltip);
        if (focus)
            state.SetKeyboardTooltip(content.m_Tooltip);
    }
}
