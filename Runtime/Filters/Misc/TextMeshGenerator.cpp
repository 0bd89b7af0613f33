/*
 * Lays out text into a mesh with one quad per character and keeps the results in a cache searched
 * by text, font and settings. CachedTextMesh::Get normalises a request, looks for a match and on a
 * miss runs a TextMeshBuilder, which applies the rich-text changes, places the characters line by
 * line and then sets bounds and triangles. Vertex slots and text characters share one index, so
 * tags, spaces and line feeds take a slot too. The cursor methods read the recorded pen positions
 * and add the anchor offset. Entries belong to the cache and live until GarbageCollect or Flush
 * deletes them.
 */
#include "Runtime/Filters/Misc/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Utilities/RichTextTags.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    typedef dynamic_array<CachedTextMesh*> TextMeshCache;
    // The cache is created at the first call. It holds plain pointers, so removing an element does
    // not free the entry; whoever erases one must delete it as well.
    TextMeshCache& GetCache()
    {
        static TextMeshCache s_Cache(kMemFont);
        return s_Cache;
    }

    int CurrentFrame()
    {
        TimeManager* time = GetTimeManagerPtr();
        return time != nullptr ? time->GetRenderFrameCount() : 0;
    }

    // PrepareMesh sizes the vertices with this mask and FinishMesh marks the same channels dirty.
    // A further channel would also need its own iterator in the builder.
    const uint32_t kTextChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    const int kLineFeed = 10;

    bool SameText(const UTF16String& a, const UTF16String& b)
    {
        // Two empty strings match without their text pointers being read.
        return a.length == b.length && (a.length == 0 || std::equal(a.text, a.text + a.length, b.text));
    }

    // Anchors 0 to 8 run row by row through a grid of three columns: anchor 5 is column 2, row 1,
    // the right edge at middle height.
    int ColumnOfAnchor(int anchor) { return anchor % 3; }
    int RowOfAnchor(int anchor) { return anchor / 3; }

    // The working state of one build; all values are font pixels, y down.
    class TextMeshBuilder
    {
    public:
        // The format stack starts with the text's own color, size and style, which apply wherever
        // no tag is open. A wrap width of 0 turns wrapping off.
        TextMeshBuilder(CachedTextMesh& mesh, Font& font)
            : m_Mesh(mesh), m_Font(font), m_Changes(kMemTempAlloc),
              m_Stack(mesh.m_Color, mesh.m_FontSize, mesh.m_FontStyle), m_Wrap(mesh.m_WrapWidth != 0.0f)
        {
        }

        void Build()
        {
            Prepare();
            PrepareMesh();
            // The loop runs one step past the last character. LayOut treats that step as a line
            // feed, which aligns the last line and adds its height, so a text without any line
            // feed still gets a height of one line.
            for (int i = 0; i <= m_Count; ++i)
            {
                // ApplyChanges takes i by reference and moves it past the tags, so LayOut sees the
                // first character behind them.
                if (!ApplyChanges(i))
                    i = m_Count;
                LayOut(i);
            }
            Bounds();
            FinishMesh();
        }

    private:
        // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2. Without pixel
        // correction the value passes unchanged.
        float Round(float v) const { return m_Mesh.m_PixelCorrect ? std::floor(v + 0.5f) : v; }
        const TextFormat& Top() const { return m_Stack.Top(); }

        void Prepare()
        {
            const UTF16String& text = m_Mesh.m_Text;
            if (m_Mesh.m_RichText)
                ParseRichTextTags(text.text, text.length, m_Changes);
            // The largest size in the whole text sets the height of all its lines. A size of 0
            // stands for the font's own size, here and in the tags.
            int largest = m_Mesh.m_FontSize != 0 ? m_Mesh.m_FontSize : m_Font.m_FontSize;
            for (TextFormatChange& change : m_Changes)
            {
                if (change.flags & kFormatSize)
                    largest = std::max(largest, change.format.size != 0 ? change.format.size : m_Font.m_FontSize);
                // Closing records set no material.
                if ((change.flags & (kFormatMaterial | kFormatImage)) && !(change.flags & kFormatPop))
                {
                    // The unsigned comparison catches negative numbers along with those that are
                    // too large. Material numbers index m_Indices, so one out of range is replaced
                    // by 0 before the layout uses it.
                    if (unsigned(change.format.material) >= unsigned(CachedTextMesh::kMaxMaterials))
                    {
                        char message[64];
                        snprintf(message, sizeof(message), "Only %d materials are allowed per TextMesh.",
                            int(CachedTextMesh::kMaxMaterials));
                        WarningString(message);
                        change.format.material = 0;
                    }
                    m_MaterialCount = std::max(m_MaterialCount, change.format.material + 1);
                }
            }
            // The font gets a copy, so ApplyChanges later walks the changes as they were parsed.
            // Caching comes before the layout because Drawn asks the font for the texture
            // coordinates of each character.
            dynamic_array<TextFormatChange> copy(m_Changes);
            m_Font.CacheFontForText(text.text, text.length, m_Mesh.m_FontSize, unsigned(m_Mesh.m_FontStyle), copy);
            if (m_Font.IsDynamic() && m_Font.m_FontSize != 0)
                m_BaselineOffset = Round(m_Font.m_Ascent * (float(largest) / float(m_Font.m_FontSize) - 1.0f));
            m_LineHeight = Round(m_Font.GetLineSpacing(largest) * m_Mesh.m_LineSpacing);
            m_PenY = m_BaselineOffset;
        }

        void PrepareMesh()
        {
            const int length = m_Mesh.m_Text.length;
            // Indices are 16 bits wide and each slot needs four vertices, plus four for the
            // closing line feed. A length of 16382 gives 65532 vertices and fits; 16383 would give
            // 65536, so the text is cut to kMaxCharacters.
            m_Count = 4 * length + 4 > 65535 ? CachedTextMesh::kMaxCharacters : length;
            // The positions are laid out even when no mesh can be made.
            m_Mesh.m_CursorPositions.clear();
            // There is one position more than there are characters, for the cursor behind the last
            // one.
            m_Mesh.m_CursorPositions.resize_initialized(size_t(m_Count) + 1, Vector2f(0, 0));
            if (m_Mesh.m_Mesh != nullptr)
                m_Mesh.m_Mesh->Clear(true);
            else
            {
                Object* object = Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemFont, kRegisterNow);
                // On this return m_Ready stays false. The layout still runs for cursor positions
                // and bounds, while the vertex writes and FinishMesh are skipped.
                if (object == nullptr || !object->IsDerivedFrom(Mesh::GetClassIDStatic()))
                    return;
                Mesh* mesh = static_cast<Mesh*>(object);
                mesh->Reset();
                mesh->AwakeAfterLoad(4);
                mesh->SetHideFlags(13);
                mesh->MarkDynamic();
                m_Mesh.m_Mesh = mesh;
            }
            Mesh& mesh = *m_Mesh.m_Mesh;
            mesh.ResizeVerticesWithDefaultLayouts(uint32_t(4 * m_Count + 4), kTextChannels);
            VertexData& data = mesh.GetVertexData();
            // The iterators point into the vertex data, so they are taken only after the resize
            // has given it its final size.
            m_Positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
            m_Colors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
            m_UVs = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
            m_Ready = true;
        }

        // Fills a slot for a character that draws nothing. The four corners coincide and no
        // indices refer to them; the slot is there to keep m_Slot in step with the character
        // index, which Move relies on.
        void Degenerate()
        {
            if (m_Ready)
                for (int k = 0; k < 4; ++k)
                    m_Positions[4 * m_Slot + k] = Vector3f(m_PenX, m_PenY, m_PenZ);
            ++m_Slot;
        }

        void AddQuadIndices(int slot, int material)
        {
            // Slot 2 starts at vertex 8 and gives the triangles 9, 10, 8 and 10, 11, 8. The cap on
            // the character count keeps these values within 16 bits.
            const uint16_t v = uint16_t(4 * slot);
            const uint16_t quad[6] = { uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3), v };
            for (uint16_t index : quad)
                m_Indices[material].push_back(index);
        }

        void SetVertex(int v, const Vector3f& position, const Vector2f& uv, ColorRGBA32 color)
        {
            if (!m_Ready)
                return;
            m_Positions[v] = position;
            m_UVs[v] = uv;
            m_Colors[v] = color;
        }

        // False when the text ended inside a tag.
        bool ApplyChanges(int& i)
        {
            // Several changes can lie at one place, such as nested tags, so the loop goes on until
            // the next one starts behind i. A change at position 0 that skips 3 characters fills
            // slots 0 to 2 and leaves i at 3.
            while (m_ChangeIndex < m_Changes.size() && m_Changes[m_ChangeIndex].startPosition <= i)
            {
                const TextFormatChange& change = m_Changes[m_ChangeIndex];
                const int end = i + change.skipCharacters;
                for (int k = i; k < end && k < m_Count; ++k)
                    Degenerate();
                i = end;
                if (i > m_Count)
                {
                    // A tag can reach past the end when the text was cut. Index and slot both go
                    // to the closing line feed, so it still lands in the last slot.
                    i = m_Count;
                    m_Slot = m_Count;
                    return false;
                }
                // The format is applied before the image is added, because AddImage takes size,
                // color and material from the top of the stack.
                m_Stack.Apply(change);
                if ((change.flags & (kFormatImage | kFormatPop)) == kFormatImage && m_Slot > 0)
                    AddImage(change);
                ++m_ChangeIndex;
            }
            return true;
        }

        void AddImage(const TextFormatChange& change)
        {
            // The characters of the tag have already been given empty slots. The image takes over
            // the last of them, so it needs no slot of its own.
            --m_Slot;
            const Font& font = m_Font;
            float h = font.m_Ascent;
            // The image is a square as high as the ascent at the current size. With a font size of
            // 16, an ascent of 12 and a current size of 32, h is 24; the square then reaches from
            // y - 12 to y + 12.
            if (font.IsDynamic() && font.m_FontSize != 0)
                h = float(Top().size != 0 ? Top().size : font.m_FontSize) / float(font.m_FontSize) * font.m_Ascent;
            const float x = m_PenX, y = m_PenY, z = m_PenZ, a = font.m_Ascent;
            const Rectf& r = change.format.imageRect;
            const ColorRGBA32 color = Top().color;
            const int v = 4 * m_Slot;
            SetVertex(v + 0, Vector3f(x, y + a - h, z), Vector2f(r.x, r.y + r.height), color);
            SetVertex(v + 1, Vector3f(x + h, y + a - h, z), Vector2f(r.x + r.width, r.y + r.height), color);
            SetVertex(v + 2, Vector3f(x + h, y + a, z), Vector2f(r.x + r.width, r.y), color);
            SetVertex(v + 3, Vector3f(x, y + a, z), Vector2f(r.x, r.y), color);
            m_PenX += Round(h);
            AddQuadIndices(m_Slot, Top().material);
            ++m_Slot;
        }

        void LayOut(int i)
        {
            const int c = i < m_Count ? m_Mesh.m_Text.text[i] : kLineFeed;
            // The position is recorded before the character moves the pen. Taking off the baseline
            // offset makes the first line start at y = 0, which GetCursorIndex compares with.
            m_Mesh.m_CursorPositions[i] = Vector2f(m_PenX, m_PenY - m_BaselineOffset);
            if (c == 9)
                Tab(i);
            else if (c == 32)
                Space(i);
            else if (c == kLineFeed)
                LineFeed(i);
            else
                Drawn(i, c);
        }

        void Drawn(int i, int c)
        {
            const TextFormat& top = Top();
            Rectf uv, vert;
            bool flipped = false;
            m_Font.GetCharacterRenderInfo(c, top.size, unsigned(top.style), uv, vert, flipped);
            float advance = m_Font.GetCharacterWidth(c, top.size, unsigned(top.style));
            // Rounding the advance keeps the pen on whole pixels from one character to the next.
            advance = Round(advance);
            vert = Rectf(Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height));
            float kerning = 0.0f;
            // A previous character of -1 means that nothing has been drawn yet, so there is no
            // pair to look up.
            if (!m_Font.m_KerningValues.empty() && m_Previous != -1 && m_Font.GetKerning(m_Previous, c, kerning))
            {
                // Kerning values are scaled from the font's size to the text's: -2 in a font of
                // size 16 becomes -4 for a text of size 32.
                if (m_Mesh.m_FontSize != 0 && m_Font.m_FontSize != 0)
                    kerning *= float(m_Mesh.m_FontSize) / float(m_Font.m_FontSize);
                m_PenX += Round(kerning);
            }
            const float x = m_PenX, y = m_PenY, z = m_PenZ;
            const int v = 4 * m_Slot;
            // For a flipped glyph corners 0 and 2 trade their texture coordinates while 1 and 3
            // keep theirs. That exchanges the two texture axes across the quad.
            const Vector2f uv0 = flipped ? Vector2f(uv.x + uv.width, uv.y) : Vector2f(uv.x, uv.y + uv.height);
            const Vector2f uv2 = flipped ? Vector2f(uv.x, uv.y + uv.height) : Vector2f(uv.x + uv.width, uv.y);
            // The glyph rectangle is subtracted in y because the layout counts y downwards.
            SetVertex(v + 0, Vector3f(x + vert.x, y - vert.y, z), uv0, top.color);
            SetVertex(v + 1, Vector3f(x + vert.x + vert.width, y - vert.y, z), Vector2f(uv.x + uv.width, uv.y + uv.height), top.color);
            SetVertex(v + 2, Vector3f(x + vert.x + vert.width, y - (vert.y + vert.height), z), uv2, top.color);
            SetVertex(v + 3, Vector3f(x + vert.x, y - (vert.y + vert.height), z), Vector2f(uv.x, uv.y), top.color);
            AddQuadIndices(m_Slot, top.material);
            ++m_Slot;

            // The test comes after the quad is written, so that Move can carry this character to
            // the next line with the rest of its word. With a width of 80, letters of 20 and a
            // space of 10, "aa bb" overflows at the last letter (70 + 20). The second word began
            // at 50 and shifts left by 50, the pen goes from 70 to 20, and the letter's own
            // advance then takes it to 40.
            if (m_Wrap && m_PenX + advance > m_Mesh.m_WrapWidth)
            {
                // The line has no space or tab to break at, so it breaks before this character.
                // With a width of 50 and letters of 20 the third letter starts at 40, is moved
                // back to 0 and opens the next line.
                if (m_WordStart == m_LineStart)
                {
                    m_WordStart = i;
                    m_WordWidth = 0.0f;
                    m_PreSpaceX = m_WordStartX = m_PenX;
                }
                // The finished line is aligned by the pen position before its last spaces, and
                // before the word leaves it. Characters from m_WordStart on get their alignment
                // with the next line.
                AlignLine(m_LineStart, m_WordStart, m_PreSpaceX);
                Move(m_WordStart, i + 1, -m_WordStartX, m_LineHeight);
                m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
                m_PenX -= m_WordStartX;
                m_LineWidth = m_WordWidth;
                m_PenY += m_LineHeight;
                // The word now opens the line, so a further overflow in it takes the branch that
                // breaks inside a word.
                m_LineStart = m_WordStart;
                m_WordStartX = 0.0f;
                m_PendingSpace = 0.0f;
            }
            m_WordWidth += advance;
            m_PenX += advance;
            // Spaces count towards the line width only once a character follows them. Trailing
            // spaces therefore do not shift centered or right-aligned lines.
            m_LineWidth += advance + m_PendingSpace;
            m_PendingSpace = 0.0f;
            m_Previous = c;
        }

        void Space(int i)
        {
            Degenerate();
            const float w = m_Font.GetCharacterWidth(32, Top().size, unsigned(Top().style));
            // Only the first space of a run stores the pen; later ones would move the end of the
            // visible line to the right.
            if (m_PendingSpace == 0.0f)
                m_PreSpaceX = m_PenX;
            m_PendingSpace += w;
            m_WordStart = i + 1;
            m_WordWidth = 0.0f;
            m_PenX += w;
            m_WordStartX = m_PenX;
        }

        void Tab(int i)
        {
            if (m_PendingSpace == 0.0f)
                m_PreSpaceX = m_PenX;
            m_PendingSpace = 0.0f;
            const float tab = m_Mesh.m_TabSize;
            // A tab size of 0 or less has no stops: the pen stays.
            const float stop = tab > 0.0f ? tab * (std::floor(m_PenX / tab) + 1.0f) : m_PenX;
            if (m_Wrap && stop > m_Mesh.m_WrapWidth)
            {
                AlignLine(m_LineStart, i, m_LineWidth);
                m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
                m_PenY += m_LineHeight;
                // The new line begins at its first tab stop, not at 0.
                m_PenX = m_LineWidth = tab;
                m_LineStart = i + 1;
            }
            else
                m_PenX = m_LineWidth = stop;
            Degenerate();
            m_WordStart = i + 1;
            m_WordWidth = 0.0f;
            m_WordStartX = m_PenX;
        }

        void LineFeed(int i)
        {
            Degenerate();
            // The range includes the line feed itself, so the cursor at the end of the line moves
            // with the line.
            AlignLine(m_LineStart, i + 1, m_LineWidth);
            m_PenX = 0.0f;
            m_PenY += m_LineHeight;
            m_MaxWidth = std::max(m_MaxWidth, m_LineWidth);
            m_LineWidth = 0.0f;
            m_PendingSpace = 0.0f;
            // Equal word and line starts make an overflow in Drawn set m_WordWidth and
            // m_WordStartX anew. That is why neither has to be cleared here.
            m_WordStart = m_LineStart = i + 1;
        }

        // Characters [first, last) by (dx, dy): their vertices and cursor positions.
        void Move(int first, int last, float dx, float dy)
        {
            // One position exists beyond the text, for the closing line feed, so the limit is
            // m_Count + 1.
            last = std::min(last, m_Count + 1);
            for (int k = std::max(first, 0); k < last; ++k)
            {
                if (m_Ready)
                    for (int v = 0; v < 4; ++v)
                        m_Positions[4 * k + v] += Vector3f(dx, dy, 0);
                m_Mesh.m_CursorPositions[k] += Vector2f(dx, dy);
            }
        }

        void AlignLine(int first, int last, float width)
        {
            // Lines start at x = 0 when laid out. Shifting by half the width puts their middle at
            // 0, and by the full width their right edge, which is where GetTextOffset places the
            // anchor column. A width of 41 with pixel correction shifts by 21.
            if (m_Mesh.m_Alignment == 1)
                Move(first, last, -Round(width * 0.5f), 0.0f);
            else if (m_Mesh.m_Alignment == 2)
                Move(first, last, -width, 0.0f);
        }

        void Bounds()
        {
            Rectf& b = m_Mesh.m_Bounds;
            b.y = m_BaselineOffset;
            // Each line feed and each wrap has added a line height to the pen, so its distance
            // from the first baseline is the total height.
            b.height = m_PenY - m_BaselineOffset;
            const float w = Round(m_MaxWidth);
            b.width = w;
            if (m_Mesh.m_Alignment == 0)
                b.x = 0.0f;
            else if (m_Mesh.m_Alignment == 1)
                b.x = -Round(m_MaxWidth * 0.5f);
            else
            {
                b.x = -w;
                b.width = std::fabs(w);
            }
        }

        void FinishMesh()
        {
            if (!m_Ready)
                return;
            Mesh& mesh = *m_Mesh.m_Mesh;
            mesh.SetSubMeshCount(uint32_t(m_MaterialCount));
            // A material that no quad used keeps an empty sub-mesh, so sub-mesh numbers still
            // equal material numbers.
            for (int m = 0; m < m_MaterialCount; ++m)
                if (!m_Indices[m].empty())
                    mesh.SetTriangles(m_Indices[m].data(), uint32_t(m_Indices[m].size()), uint32_t(m), kPrimitiveTriangles, kIndicesAre16Bit);
            const Rectf& b = m_Mesh.m_Bounds;
            MinMaxAABB box;
            box.Encapsulate(Vector3f(b.x, b.y, 0));
            box.Encapsulate(Vector3f(b.x + b.width, b.y + b.height, 0));
            mesh.SetLocalAABB(AABB(box));
            // The vertices were written straight through the iterators, so the mesh has to be told
            // which channels changed.
            mesh.SetChannelsDirty(kTextChannels, false);
        }

        CachedTextMesh& m_Mesh;
        Font& m_Font;
        dynamic_array<TextFormatChange> m_Changes;
        size_t m_ChangeIndex = 0;
        dynamic_array<uint16_t> m_Indices[CachedTextMesh::kMaxMaterials];
        FormatStack m_Stack;
        bool m_Wrap;
        bool m_Ready = false;
        StrideIterator<Vector3f> m_Positions;
        StrideIterator<ColorRGBA32> m_Colors;
        StrideIterator<Vector2f> m_UVs;
        int m_Slot = 0;
        int m_Previous = -1;
        int m_WordStart = 0, m_LineStart = 0;
        int m_Count = 0;
        int m_MaterialCount = 1;
        // m_WordStartX is the pen where the current word began, and m_PreSpaceX the pen before the
        // spaces in front of it. A wrap needs both: one to align the old line, the other to move
        // the word.
        float m_LineHeight = 0, m_LineWidth = 0, m_WordWidth = 0, m_PreSpaceX = 0, m_WordStartX = 0;
        float m_PendingSpace = 0, m_MaxWidth = 0;
        float m_PenX = 0, m_PenY = 0, m_PenZ = 0;
        float m_BaselineOffset = 0;
    };
}

FormatStack::FormatStack(ColorRGBA32 color, int size, int style) : m_Stack(kMemTempAlloc)
{
    TextFormat base;
    base.style = style;
    base.color = color;
    base.size = size;
    m_Stack.push_back(base);
}

// Opening records push a full copy of the current format with their changes, so a closing record
// restores the earlier one by popping. The base format is never popped, and surplus closing tags
// have no effect. Style bits add up: bold (1) inside italic (2) gives 3.
void FormatStack::Apply(const TextFormatChange& change)
{
    if (change.flags & kFormatPop)
    {
        if (m_Stack.size() > 1)
            m_Stack.pop_back();
        return;
    }
    TextFormat next = m_Stack.back();
    if (change.flags & kFormatBold)
        next.style |= 1;
    if (change.flags & kFormatItalic)
        next.style |= 2;
    if (change.flags & kFormatColor)
        next.color = change.format.color;
    if (change.flags & kFormatSize)
        next.size = change.format.size;
    if (change.flags & kFormatMaterial)
        next.material = change.format.material;
    m_Stack.push_back(next);
}

// The entry owns its mesh, which goes with it.
CachedTextMesh::~CachedTextMesh()
{
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
}

// Returns an entry that the cache owns, so callers must not delete it or keep it beyond
// GarbageCollect or Flush. The result is null only when neither the given nor the built-in font
// exists.
CachedTextMesh* CachedTextMesh::Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
    float tabSize, float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    if (font == nullptr)
        return nullptr;
    if (alignment == kAlignmentFromAnchor)
        alignment = ColumnOfAnchor(anchor);
    bool overridden = false;
    // Overrides are cleared before the search, so a request with a size for a non-dynamic font
    // finds the same entry as one without.
    if (!font->IsDynamic() && (fontSize != 0 || fontStyle != 0))
    {
        fontSize = fontStyle = 0;
        overridden = true;
    }
    const int fontID = font->GetInstanceID();
    // With kAnyAnchor neither anchor nor alignment takes part in the match; a new entry then
    // stores anchor 0. The floats have to be exactly equal.
    for (CachedTextMesh* entry : GetCache())
        if (entry->m_Font == fontID && (anchor == kAnyAnchor || (entry->m_Anchor == anchor && entry->m_Alignment == alignment)) &&
            entry->m_WrapWidth == wrapWidth && entry->m_TabSize == tabSize && entry->m_LineSpacing == lineSpacing &&
            entry->m_FontSize == fontSize && entry->m_FontStyle == fontStyle && entry->m_RichText == richText &&
            entry->m_PixelCorrect == pixelCorrect && entry->m_Color.GetUInt32() == color.GetUInt32() &&
            SameText(entry->m_Text, text))
        {
            entry->m_LastUsedFrame = CurrentFrame();
            return entry;
        }
    // Coming after the search, the warning appears when an entry is built and not at each hit.
    if (overridden)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    CachedTextMesh* entry = KESTO_NEW(CachedTextMesh, kMemFont)();
    entry->m_WrapWidth = wrapWidth;
    entry->m_Anchor = anchor == kAnyAnchor ? 0 : anchor;
    entry->m_Alignment = alignment;
    entry->m_LineSpacing = lineSpacing;
    entry->m_TabSize = tabSize;
    entry->m_RichText = richText;
    entry->m_Font = fontID;
    entry->m_FontSize = fontSize;
    entry->m_FontStyle = fontStyle;
    entry->m_Color = color;
    entry->m_PixelCorrect = pixelCorrect;
    entry->m_Text = text;
    entry->Build();
    GetCache().push_back(entry);
    return entry;
}

void CachedTextMesh::Build()
{
    Font* font = GetFont();
    if (font == nullptr)
        return;
    TextMeshBuilder builder(*this, *font);
    builder.Build();
}

// The entry keeps an instance ID and no pointer, so a destroyed font leads to the built-in one
// here and not to freed memory.
Font* CachedTextMesh::GetFont() const
{
    Object* object = Object::FindByInstanceID(m_Font);
    if (object != nullptr && object->IsDerivedFrom(Font::GetClassIDStatic()))
        return static_cast<Font*>(object);
    return GetBuiltinFont();
}

void CachedTextMesh::Render(const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    DrawMeshRaw(channels, *m_Mesh, 0);
    m_LastUsedFrame = CurrentFrame();
}

Vector2f CachedTextMesh::GetTextOffset(const Rectf& r) const
{
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0, 0);
    const int column = ColumnOfAnchor(m_Anchor), row = RowOfAnchor(m_Anchor);
    float x = column == 0 ? r.x : column == 1 ? r.x + r.width * 0.5f : r.x + r.width;
    // For a rectangle at y = 10 with height 100 and a text 20 high, the middle row gives (10 + 110
    // - 20) / 2 = 50 and the bottom row 90. The text width is not needed in x, since the lines are
    // already shifted by their alignment.
    float y = row == 0 ? r.y : row == 1 ? (r.y + (r.y + r.height) - m_Bounds.height) * 0.5f : r.y + r.height - m_Bounds.height;
    if (m_PixelCorrect)
    {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f CachedTextMesh::GetCursorPosition(const Rectf& r, int index) const
{
    if (index < 0)
        index = 0;
    index = std::min(index, m_Text.length);
    // This is the same limit as in PrepareMesh: indices from 16383 on go to the last position of
    // the cut text.
    if (4 * index + 4 > 65535)
        index = kMaxCharacters;
    if (m_CursorPositions.empty())
        return GetTextOffset(r);
    index = std::min(index, int(m_CursorPositions.size()) - 1);
    return GetTextOffset(r) + m_CursorPositions[index];
}

// Searches by halves, which works because positions run line by line and from left to right. Each
// position owns the stretch between the midpoints to its neighbours on the same line: with x at 0,
// 10 and 25, index 1 covers 5 to 17.5. At a line's ends the missing neighbour is taken to be 10000
// away.
int CachedTextMesh::GetCursorIndex(const Rectf& r, const Vector2f& point) const
{
    const Vector2f offset = GetTextOffset(r);
    const float px = point.x - offset.x, py = point.y - offset.y;
    const Font* font = GetFont();
    float lh = font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
    if (m_PixelCorrect)
        lh = std::floor(lh + 0.5f);
    const dynamic_array<Vector2f>& p = m_CursorPositions;
    const int n = int(p.size());
    int lo = 0, hi = n - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const float g = p[mid].y;
        if (py - lh >= g)
        {
            lo = mid + 1;
            continue;
        }
        if (py < g)
        {
            hi = mid - 1;
            continue;
        }
        const float right = (p[mid].x + (mid + 1 < n && p[mid + 1].y == g ? p[mid + 1].x : 10000.0f)) / 2;
        if (px > right)
        {
            lo = mid + 1;
            continue;
        }
        const float left = (p[mid].x + (mid > 0 && p[mid - 1].y == g ? p[mid - 1].x : -10000.0f)) / 2;
        if (px >= left)
            return mid;
        hi = mid - 1;
    }
    // When no stretch holds the point, the position before the gap is taken. Without any positions
    // hi is -1 and the result is 0.
    return std::max(hi, 0);
}

void CachedTextMesh::GarbageCollect()
{
    TextMeshCache& cache = GetCache();
    if (cache.empty())
        return;
    const int frame = CurrentFrame();
    // Going backwards keeps the remaining indices valid after an erase. An entry last marked in
    // frame 10 survives frame 15 and is deleted in frame 16.
    for (size_t i = cache.size(); i-- > 0;)
        if (frame - cache[i]->m_LastUsedFrame > 5)
        {
            KESTO_DELETE(cache[i], kMemFont);
            cache.erase(cache.begin() + i);
        }
}

// Deletes the entries regardless of their last use, so no pointer obtained from Get may be used
// afterwards.
void CachedTextMesh::Flush()
{
    TextMeshCache& cache = GetCache();
    for (CachedTextMesh*& entry : cache)
        KESTO_DELETE(entry, kMemFont);
    cache.clear();
}

int CachedTextMesh::GetCacheSize()
{
    return int(GetCache().size());
}
