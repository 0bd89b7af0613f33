#pragma once

#include <cstdint>
#include "Runtime/Utilities/TextFormat.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

class ChannelAssigns;
class Font;
class Mesh;

// The stack of rich-text formats of one layout.
class FormatStack
{
public:
    FormatStack(ColorRGBA32 color, int size, int style);
    void Apply(const TextFormatChange& change);
    const TextFormat& Top() const { return m_Stack.back(); }

private:
    dynamic_array<TextFormat> m_Stack;
};

// One text laid out with one font and one set of settings: a quad per character, the bounds
// and the pen position before each character. Kept in a cache while in use.
class CachedTextMesh
{
public:
    enum { kMaxCharacters = 16382, kAnyAnchor = 9, kAlignmentFromAnchor = 3, kMaxMaterials = 8 };

    static CachedTextMesh* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
        float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
        int fontStyle);
    static void GarbageCollect();
    static void Flush();
    static int GetCacheSize();

    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndex(const Rectf& rect, const Vector2f& point) const;
    Font* GetFont() const;
    // Draws the laid-out text (its one sub-mesh) and marks it used this frame.
    void Render(const ChannelAssigns& channels);

    float m_WrapWidth = 0.0f;
    int m_Anchor = 0;
    int m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 16.0f;
    bool m_RichText = false;
    int m_Font = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect = false;
    Rectf m_Bounds;
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    dynamic_array<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;

    ~CachedTextMesh();

private:
    void Build();
};
