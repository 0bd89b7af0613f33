// The dynamic font's glyph texture: packing glyph cells block by block, writing their pixels,
// and the reset and growth of the texture when it is full.
#include "Runtime/Filters/Misc/Font.h"

#include <algorithm>
#include <cstring>
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const int kAlpha8 = 1;
    // Depth of text mesh rebuilds now running. Script callbacks go out only when it is back at
    // zero, so a rebuild started inside another does not call into scripts halfway.
    int s_RebuildNesting = 0;

    // While a full texture is rebuilt, glyph pixels wait here: the texture and the tables are
    // changed only once the whole text fits, so a rebuild that fails leaves the old text drawn.
    struct PendingGlyph
    {
        int x, y, width, height;
        dynamic_array<uint8_t> pixels;
    };
    // Points at a local list of CacheFontForText while that function rebuilds, and is null
    // otherwise. While set, WriteGlyphPixels queues instead of writing and ResetCachedTexture
    // leaves the texture alone.
    dynamic_array<PendingGlyph>* s_Pending = nullptr;

    // Gives the smallest power of two not below v: 100 gives 128, and zero or less gives 1. The
    // cap keeps the shift from overflowing.
    int NextPowerOfTwo(int v)
    {
        int p = 1;
        while (p < v && p < (1 << 30))
            p <<= 1;
        return p;
    }

    int TextureLimit()
    {
        return std::min(GetGraphicsCaps().maxTextureSize, 4096);
    }

    // The block size for a glyph size: clamped to the texture limit before rounding up.
    int BlockSizeFor(int current, int width, int glyphSize, int factor)
    {
        // Multiplied in 64 bits so that a huge glyph size cannot overflow before the clamp. Size
        // 20 with factor 8 wants 160 and gets 256, unless the current block is larger or the
        // texture narrower.
        const int64_t wanted = std::clamp<int64_t>(int64_t(factor) * glyphSize, 1, TextureLimit());
        return std::min(width, std::max(current, NextPowerOfTwo(int(wanted))));
    }

    // Chooses between drawing glyphs into the texture's CPU image, sent together by
    // UpdateImageData, and uploading each glyph as its own sub-rectangle.
    bool UsesCPUImage() { return GetGraphicsCaps().adrenoFontFlag; }

    // Tells the font's script object that the texture was rebuilt.
    void InvokeFontRebuildCallback(Font& font)
    {
        MonoObject* object = static_cast<MonoObject*>(font.GetCachedScriptingObject());
        if (object == nullptr)
            return;
        // Script classes without the notification have nothing to tell.
        MonoClass* klass = mono_object_get_class(object);
        const char* const name = "InvokeFontTextureRebuildCallback_Internal";
        if (mono_class_get_method_from_name(klass, name, 0) == nullptr)
            return;
        ScriptingInvocation invocation(klass, name);
        invocation.object = object;
        invocation.objectInstanceIDContextForException = font.GetInstanceID();
        InvokeChecked(invocation);
    }
}

Texture2D* Font::GetTexture2D() const
{
    Texture* texture = m_Texture;
    return texture != nullptr && texture->IsDerivedFrom(Texture2D::GetClassIDStatic()) ? static_cast<Texture2D*>(texture) : nullptr;
}

// Cells are in block coordinates, so m_PlacedRects may hold only the current block's cells. A cell
// larger than the block fails at every point, which in the end makes CacheFontForText grow the
// texture.
bool Font::IsRectFree(const PackedRect& r) const
{
    if (r.x < 0 || r.y < 0 || r.x + r.width > m_BlockSize || r.y + r.height > m_BlockSize)
        return false;
    for (const PackedRect& p : m_PlacedRects)
        if (r.x < p.x + p.width && r.y < p.y + p.height && p.x < r.x + r.width && p.y < r.y + r.height)
            return false;
    return true;
}

void Font::ResetPacker()
{
    m_PlacedRects.clear();
    m_Points.clear();
    m_Points.insert(std::make_pair(0, 0));
    // Clearing the set invalidates iterators into it, so m_Resume has to be set again after the
    // insert.
    m_Resume = m_Points.begin();
}

void Font::WriteGlyphPixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width, int height)
{
    // Bounds are not tested here, because the texture may still have its old size; the test below
    // runs when CacheFontForText replays the list.
    if (s_Pending != nullptr)
    {
        if (width <= 0 || height <= 0)
            return;
        PendingGlyph& glyph = s_Pending->emplace_back();
        glyph.x = x, glyph.y = y, glyph.width = width, glyph.height = height;
        glyph.pixels.assign(pixels, pixels + size_t(width) * height);
        return;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > texture.GetDataWidth() || y + height > texture.GetDataHeight())
        return;
    if (UsesCPUImage())
    {
        ImageReference image;
        if (!texture.GetWriteImageReference(&image))
            return;
        ImageReference source(width, height, width, kAlpha8, const_cast<uint8_t*>(pixels));
        image.ClipImage(x, y, width, height).BlitImage(source);
        return;
    }
    const int colorSpace = GetActiveColorSpace() == 1 ? texture.GetStoredColorSpace() : 0;
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x, y, width, height, kAlpha8,
        colorSpace);
}

// Renders one glyph, packs it into the current block or a later one, and records its entry. False
// means no texture or no block left; a glyph that cannot be rendered is packed as an empty cell
// without advance.
bool Font::AddCharacterToTexture(int character, int size, unsigned style)
{
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    int w = 0, h = 0, pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    uint8_t* pixels = RenderGlyphBitmap(character, size, style | m_DefaultStyle, w, h, pitch, vert, advance);
    if (pixels == nullptr && w * h != 0)
        w = h = 0, advance = 0.0f;

    bool flipped = false;
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    const uint8_t* image = pixels;
    if (pixels != nullptr && h < w)
    {
        // Wide glyphs are stored turned, so cells stay taller than wide.
        stored.resize_uninitialized(size_t(w) * h);
        // Source column i becomes row w-1-i and source row j becomes column h-1-j. With w 3 and h
        // 2, pixel (0,0) lands at index 5 and pixel (2,1) at index 0.
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                stored[size_t(w - 1 - i) * h + (h - 1 - j)] = pixels[size_t(j) * pitch + i];
        std::swap(w, h);
        flipped = true;
        image = stored.data();
    }
    else if (pixels != nullptr && w < pitch)
    {
        // WriteGlyphPixels takes rows of exactly w bytes, so row padding is squeezed out: with w 5
        // and pitch 8, row 1 moves from byte 8 to byte 5.
        stored.resize_uninitialized(size_t(w) * h);
        for (int j = 0; j < h; ++j)
            memcpy(&stored[size_t(j) * w], pixels + size_t(j) * pitch, size_t(w));
        image = stored.data();
    }

    // Spacing and padding come from data: kept within what a cell can hold.
    const int p = std::clamp(m_CharacterPadding, 0, 256);
    const int spacing = std::clamp(m_CharacterSpacing, 0, 256);
    // The quad grows by p on each side. Its height runs negative from y, so with p 1 a y of 10 and
    // a height of -8 become 11 and -10.
    vert.x -= p;
    vert.y += p;
    vert.width += 2 * p;
    vert.height -= 2 * p;
    // Padding counts on both sides, spacing once: a 10 by 14 glyph with padding 1 and spacing 1
    // takes a 13 by 17 cell.
    const int cw = w + spacing + 2 * p;
    const int ch = h + spacing + 2 * p;

    // Tries the points from m_Resume on, then all points of the block, then a fresh block. Once
    // m_Resume is back at the start the next miss moves on, so the loop ends when the blocks run
    // out.
    for (;;)
    {
        for (PackerPoints::iterator it = m_Resume; it != m_Points.end(); ++it)
        {
            PackedRect cell = { it->first, it->second, cw, ch };
            if (!IsRectFree(cell))
                continue;
            // Slides the cell left and then up, a pixel at a time, to close gaps beside its point.
            for (PackedRect left = { cell.x - 1, cell.y, cw, ch }; left.x >= 1 && IsRectFree(left); --left.x)
                cell.x = left.x;
            for (PackedRect up = { cell.x, cell.y - 1, cw, ch }; up.y >= 1 && IsRectFree(up); --up.y)
                cell.y = up.y;
            m_PlacedRects.push_back(cell);
            // The next glyph searches from the point after the used one, instead of testing again
            // those already passed over.
            m_Resume = m_Points.erase(it);
            // The corners right of and below the cell become candidates: a 13 by 17 cell at (0,0)
            // adds (13,0) and (0,17).
            m_Points.insert(std::make_pair(cell.x + cw, cell.y));
            m_Points.insert(std::make_pair(cell.x, cell.y + ch));

            // Blocks are numbered row by row. With block size 256, width 512 and index 3, n is
            // 768, which puts the block at (256,256).
            const int n = m_BlockSize * m_BlockIndex;
            const int tx = n % m_TexWidth + cell.x;
            const int ty = m_BlockSize * (n / m_TexWidth) + cell.y;
            if (image != nullptr)
                WriteGlyphPixels(*texture, image, tx + p, ty + p, w, h);
            // Covers glyph and padding but not spacing, with a negative height as in vert. It is
            // divided by the planned texture size, so a change of size calls for a full repack.
            const Rectf uv(float(tx) / float(m_TexWidth), float(ty + h + 2 * p) / float(m_TexHeight),
                float(w + 2 * p) / float(m_TexWidth), -float(h + 2 * p) / float(m_TexHeight));
            // Stored under the requested style, without m_DefaultStyle, because CacheFontForText
            // looks characters up by that same value.
            AddCharacterInfoEntry(uv, vert, advance, character, flipped, size, style);
            return true;
        }
        if (m_Resume != m_Points.begin())
        {
            m_Resume = m_Points.begin();
            continue;
        }
        // A 512 by 256 texture with blocks of 128 has 4 * 2 = 8 blocks, so index 7 is the last.
        if (m_BlockIndex + 1 >= (m_TexWidth / m_BlockSize) * (m_TexHeight / m_BlockSize))
            return false;
        ++m_BlockIndex;
        ResetPacker();
    }
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    CacheRects();
    const int limit = TextureLimit();
    // GrowTexture doubles without looking at the limit, so the check falls here.
    if (m_TexWidth > limit || m_TexHeight > limit)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a single "
                    "texture. Try using less text or a smaller font size.");
        m_TexWidth = m_TexHeight = limit;
        return false;
    }
    Texture2D* texture = GetTexture2D();
    if (texture == nullptr)
        return false;
    if (s_Pending != nullptr)
    {
        // A rebuild in progress: the texture is set up when the text has fitted.
        s_Pending->clear();
        // The queued glyphs had places from the abandoned packing, so list and packer start over
        // together.
        ResetPacker();
        m_BlockIndex = 0;
        m_BlockSize = BlockSizeFor(m_BlockSize, m_TexWidth, m_FontSize, 8);
        return true;
    }
    if (!PrepareCachedTexture(*texture))
        return false;
    ResetPacker();
    m_BlockIndex = 0;
    m_BlockSize = BlockSizeFor(m_BlockSize, m_TexWidth, m_FontSize, 8);
    return true;
}

// Makes the texture match the planned size and fills it with zeros. s_Pending has to be null here,
// or the clearing through WriteGlyphPixels would be queued instead of done.
bool Font::PrepareCachedTexture(Texture2D& tex)
{
    Texture2D* texture = &tex;
    if (UsesCPUImage())
        texture->SetIsReadable(true);
    else
    {
        texture->SetIsUnreloadable(true);
        // Its glyphs are rendered again from the font after a lost context.
        texture->SetRebuiltByOwner(true);
    }
    if (texture->GetDataWidth() != m_TexWidth || texture->GetDataHeight() != m_TexHeight || !texture->IsUploaded())
    {
        if (!texture->InitTexture(m_TexWidth, m_TexHeight, kAlpha8, 0, 1, 0))
            return false;
        texture->UpdateImageData();
    }
    if (UsesCPUImage())
    {
        ImageReference image;
        if (texture->GetWriteImageReference(&image))
            for (int y = 0; y < image.GetHeight(); ++y)
                memset(image.GetRowPtr(y), 0, size_t(image.GetWidth()));
        texture->UpdateImageData();
    }
    else
    {
        dynamic_array<uint8_t> zeros(size_t(m_TexWidth) * m_TexHeight, uint8_t(0), kMemTempAlloc);
        WriteGlyphPixels(*texture, zeros.data(), 0, 0, m_TexWidth, m_TexHeight);
    }
    return true;
}

// Doubles the shorter side, height first on a tie: 256x256, 256x512, 512x512. Only the planned
// size changes; ResetCachedTexture must follow to check the limit and repack.
void Font::GrowTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_BlockSize = BlockSizeFor(m_BlockSize, m_TexWidth, largestSize, 4);
}

// Extends the text with the entries used in this frame, so that a repack keeps glyphs other texts
// still need; it must run before the table is cleared. A text of 5 with 3 such entries gives
// length 8, with -1 in sizes and styles for the first 5, whose format comes from the text.
void Font::AppendUsedCharacters(const uint16_t* text, int& length, dynamic_array<uint16_t>& extended,
    dynamic_array<int>& sizes, dynamic_array<int>& styles)
{
    const int frame = FontFrameCounter;
    extended.assign(text, text + length);
    sizes.clear();
    sizes.resize_initialized(size_t(length), -1);
    styles.clear();
    styles.resize_initialized(size_t(length), -1);
    for (const CharacterInfo& info : m_CharacterRects)
        if (info.lastUsedInFrame == frame)
        {
            extended.push_back(uint16_t(info.index));
            sizes.push_back(info.size);
            styles.push_back(int(info.style));
        }
    length = int(extended.size());
}

void Font::RebuildLostTextures()
{
    dynamic_array<Object*> fonts(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(Font::GetClassIDStatic(), &fonts, true);
    dynamic_array<Font*> rebuilt(kMemTempAlloc);
    for (Object* object : fonts)
    {
        Font& font = *static_cast<Font*>(object);
        Texture2D* texture = font.GetTexture2D();
        if (!font.IsDynamic() || texture == nullptr || !texture->IsRebuiltByOwner())
            continue;
        if (font.ResetCachedTexture())
            rebuilt.push_back(&font);
    }
    if (rebuilt.empty())
        return;
    // All fonts are reset by now, so one mesh rebuild serves them together, and scripts are told
    // after it.
    ++s_RebuildNesting;
    CachedTextMesh::Flush();
    RebuildAllTextMeshes();
    --s_RebuildNesting;
    if (s_RebuildNesting == 0)
        for (Font* font : rebuilt)
            InvokeFontRebuildCallback(*font);
}

// Makes sure the texture holds the text's characters at their sizes and styles. When room runs out
// it repacks this text plus the characters used this frame, then grows the texture on each further
// failure. The changes must be sorted by startPosition.
bool Font::CacheFontForText(const uint16_t* text, int length, int size, unsigned style,
    const dynamic_array<TextFormatChange>& changes)
{
    if (!IsDynamic())
        return true;
    if (GetTexture2D() == nullptr && !ResetCachedTexture())
        return false;
    dynamic_array<uint16_t> extended(kMemFont);
    dynamic_array<int> sizes(kMemFont), styles(kMemFont);
    bool hasExtra = false;
    // What a failed rebuild puts back.
    dynamic_array<CharacterInfo> savedRects(kMemFont);
    dynamic_array<PackedRect> savedPlaced(kMemFont);
    PackerPoints savedPoints;
    bool savedResumeAtEnd = true;
    std::pair<int, int> savedResume(0, 0);
    const int savedTexWidth = m_TexWidth, savedTexHeight = m_TexHeight;
    const int savedBlockSize = m_BlockSize, savedBlockIndex = m_BlockIndex;
    dynamic_array<PendingGlyph> pending(kMemFont);
    const uint16_t* current = text;
    int largest = 0;
    bool changed = false;
    bool ok = true;
    // Each pass reads the text from the beginning again, because a reset has emptied the table.
    for (bool again = true; again && ok;)
    {
        again = false;
        FormatStack stack(ColorRGBA32(255, 255, 255, 255), size, int(style));
        size_t change = 0;
        for (int d = 0; d < length; ++d)
        {
            // A change at 3 that skips 3 characters moves d from 3 to 6. The skip can run past the
            // end, hence the test after this loop.
            while (change < changes.size() && changes[change].startPosition <= d)
            {
                stack.Apply(changes[change]);
                d += changes[change].skipCharacters;
                ++change;
            }
            if (d >= length)
                break;
            const int c = current[d];
            int glyphSize = stack.Top().size;
            unsigned glyphStyle = unsigned(stack.Top().style);
            if (hasExtra && sizes[d] != -1)
            {
                glyphSize = sizes[d];
                glyphStyle = unsigned(styles[d]);
            }
            if (glyphSize == 0)
                glyphSize = m_FontSize;
            largest = std::max(largest, glyphSize);
            if (!HasDynamicCharacter(c) || HasCharacterInTexture(c, glyphSize, glyphStyle))
                continue;
            if (AddCharacterToTexture(c, glyphSize, glyphStyle))
            {
                changed = true;
                continue;
            }
            // Full: first again with the characters still in use, then on a larger texture.
            if (!hasExtra)
            {
                savedRects = m_CharacterRects;
                savedPlaced = m_PlacedRects;
                savedPoints = m_Points;
                // An iterator cannot be carried over to a copied set, so the point itself is kept,
                // with a flag for the end, which has no point.
                savedResumeAtEnd = m_Resume == m_Points.end();
                if (!savedResumeAtEnd)
                    savedResume = *m_Resume;
                // There must be no return between here and where s_Pending is set back to null, as
                // it points at a local.
                s_Pending = &pending;
                AppendUsedCharacters(text, length, extended, sizes, styles);
                current = extended.data();
                hasExtra = true;
            }
            else
                GrowTexture(largest);
            if (!ResetCachedTexture())
                ok = false;
            again = true;
            break;
        }
    }
    if (hasExtra)
    {
        // Cleared before PrepareCachedTexture and the replay, so that both write to the texture
        // itself.
        s_Pending = nullptr;
        Texture2D* texture = GetTexture2D();
        if (ok && (texture == nullptr || !PrepareCachedTexture(*texture)))
            ok = false;
        if (!ok)
        {
            // Nothing of the rebuild reached the texture: the old glyphs and their places stay.
            m_CharacterRects = savedRects;
            CacheRects();
            m_PlacedRects = savedPlaced;
            m_Points = savedPoints;
            m_Resume = savedResumeAtEnd ? m_Points.end() : m_Points.find(savedResume);
            m_TexWidth = savedTexWidth, m_TexHeight = savedTexHeight;
            m_BlockSize = savedBlockSize, m_BlockIndex = savedBlockIndex;
            return false;
        }
        for (const PendingGlyph& glyph : pending)
            WriteGlyphPixels(*texture, glyph.pixels.data(), glyph.x, glyph.y, glyph.width, glyph.height);
        changed = true;
    }
    // One upload for the whole batch; on the other path WriteGlyphPixels has already sent each
    // glyph.
    if (ok && changed && UsesCPUImage())
        if (Texture2D* texture = GetTexture2D())
            texture->UpdateImageData();
    if (!hasExtra || !ok)
        return ok;
    ++s_RebuildNesting;
    CachedTextMesh::Flush();
    RebuildAllTextMeshes();
    --s_RebuildNesting;
    if (s_RebuildNesting == 0)
        InvokeFontRebuildCallback(*this);
    return true;
}
