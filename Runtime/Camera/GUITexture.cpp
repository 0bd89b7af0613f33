/*
 * Draws textures as screen rectangles, whole or split by borders into nine cells, through one
 * shared GUI material made on first need. A GUITexture keeps its own property sheet and rebuilds
 * it when the texture, its size or its mip limit changes; DrawInRect then draws with that sheet.
 * The free DrawGUITexture functions instead write the texture into a material's properties at each
 * call. Both paths fill a dynamic vertex chunk, submit it, and draw it once for each shader pass
 * that can be set.
 */
#include "Runtime/Camera/GUITexture.h"

#include <cmath>
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/ColoredTexturedVertex.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/LogAssert.h"
#include "External/shaderlang/Library/subshader/SubShader.h"

namespace
{
    const FastPropertyName kMainTex = ShaderPropertyID("_MainTex");
    // Taken from s_GUIMaterial and valid only along with it; both are set and cleared together.
    Shader* s_GUIShader = nullptr;
    Kesto::Material* s_GUIMaterial = nullptr;

    typedef ColoredTexturedVertex GUIVertex;

    // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    float RoundToPixel(float v) { return std::floor(v + 0.5f); }
    // 64 & 63 is 0, while 96 & 95 is 64. Zero also passes, which matters for a size that has not
    // been recorded yet.
    bool IsPowerOfTwo(int v) { return (v & (v - 1)) == 0; }

    // Cells of the 4 x 4 grid, rows outer: two triangles each.
    void WriteNineCellIndices(uint16_t* indices)
    {
        int n = 0;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
            {
                const uint16_t a = uint16_t(4 * row + column);
                // The two triangles share the diagonal from a + 1 to a + 4. Row 1, column 2 gives
                // a = 6 and the indices 6, 10, 7, 7, 10, 11; nine such cells make the 54 indices
                // the callers reserve.
                const uint16_t cell[6] = { a, uint16_t(a + 4), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 4), uint16_t(a + 5) };
                for (uint16_t index : cell)
                    indices[n++] = index;
            }
    }

    // Vertex 4 * row + column is the numbering that WriteNineCellIndices relies on. The caller's
    // buffer must hold 16 vertices.
    void WriteGrid(GUIVertex* vertices, const float xs[4], const float us[4], const float ys[4], const float vs[4], ColorRGBA32 color)
    {
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                vertices[4 * row + column] = { Vector3f(xs[column], ys[row], 0), color, us[column], vs[row] };
    }

    // A texture without mipmaps has no smaller level to drop to, so the global limit does not
    // apply to it.
    int MipLimit(const Texture& texture) { return texture.HasMipMap() ? Texture::GetMasterTextureLimit() : 0; }

    // The scale of a texture padded to a power of two on the GPU.
    void PaddedScale(const Texture& texture, int width, int height, float& fx, float& fy)
    {
        // Both sizes are reduced to the mip level in use before dividing, since the shift drops
        // fractions: 101 in 128 at limit 1 gives 50 / 64, not 101 / 128.
        const int k = MipLimit(texture);
        const int glWidth = texture.GetGLWidth() >> k, glHeight = texture.GetGLHeight() >> k;
        // A padded size shifted down to 0 gives a scale of 1 instead of a division by zero.
        fx = glWidth >= 1 ? float(width >> k) / float(glWidth) : 1.0f;
        fy = glHeight >= 1 ? float(height >> k) / float(glHeight) : 1.0f;
    }
}

void InitGUITextureMaterial()
{
    if (s_GUIMaterial != nullptr)
        return;
    Shader* shader = GetDefaultResourceTable().GetResource<Shader>("Internal-GUITexture.shader");
    // Nothing is recorded on failure, so each later call tries again and callers must expect a
    // null material.
    if (shader == nullptr)
        return;
    s_GUIMaterial = Kesto::Material::CreateMaterial(*shader, 13);
    s_GUIShader = s_GUIMaterial != nullptr ? s_GUIMaterial->GetShader() : nullptr;
}

Kesto::Material* GetGUITextureMaterial()
{
    InitGUITextureMaterial();
    return s_GUIMaterial;
}

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LeftBorder(0), m_RightBorder(0), m_TopBorder(0), m_BottomBorder(0),
      m_Color(0.5f, 0.5f, 0.5f, 0.5f), m_PixelInset(0, 0, 0, 0), m_Sheet(nullptr), m_LastWidth(0), m_LastHeight(0),
      m_LastMipLimit(Texture::GetMasterTextureLimit())
{
}

GUITexture::~GUITexture()
{
    // The object owns one reference to its sheet.
    if (m_Sheet != nullptr)
        m_Sheet->Release();
}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBA(0.5f, 0.5f, 0.5f, 0.5f);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
}

void GUITexture::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading fills m_Texture without going through SetTexture, so the sheet is built here. The
    // recorded size can still be 0, which counts as a power of two; the first RenderGUIElement
    // sees the real size and rebuilds the sheet.
    UpdatePropertySheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Get();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>::FromInstanceID(texture != nullptr ? texture->GetInstanceID() : 0);
    if (texture != nullptr)
    {
        // Recorded before the sheet is rebuilt, because UpdatePropertySheet judges the power of
        // two by these fields, not by the texture.
        m_LastWidth = texture->GetDataWidth();
        m_LastHeight = texture->GetDataHeight();
        m_LastMipLimit = MipLimit(*texture);
    }
    else
        m_LastMipLimit = Texture::GetMasterTextureLimit();
    UpdatePropertySheet();
}

void GUITexture::SetColor(const ColorRGBA& color)
{
    m_Color = color;
    UpdatePropertySheet();
}

void GUITexture::UpdatePropertySheet()
{
    InitGUITextureMaterial();
    Texture* texture = GetTexture();
    // Leaves the existing sheet in place; without a texture the drawing methods return before they
    // use it.
    if (texture == nullptr || s_GUIShader == nullptr)
        return;
    if (m_Sheet != nullptr)
        m_Sheet->Release();
    // The sheet is replaced rather than edited, and the reference from MakeProperties is the one
    // the destructor releases.
    m_Sheet = s_GUIShader->MakeProperties();
    if (m_Sheet == nullptr)
        return;
    m_Sheet->SetTexture(kMainTex, texture);
    const ShaderLang::PropertySheet::TexEnvEntry* entry = m_Sheet->GetTexEnvEntry(kMainTex);
    if (entry == nullptr || entry->texEnv == nullptr || entry->scaleOffsetValue == nullptr)
        return;
    const bool powerOfTwo = IsPowerOfTwo(m_LastWidth) && IsPowerOfTwo(m_LastHeight);
    // Padding concerns only 2D textures whose size is not a power of two, on a device that does
    // not allow such sizes; the others use the full 0 to 1 range.
    if (texture->GetDimension() != kTexDim2D || powerOfTwo || IsNPOTTextureAllowed(texture->HasMipMap()))
    {
        *entry->scaleOffsetValue = Vector4f(1, 1, 0, 0);
        return;
    }
    float fx, fy;
    PaddedScale(*texture, texture->GetDataWidth(), texture->GetDataHeight(), fx, fy);
    // The image fills only part of the padded texture: 100 x 50 inside 128 x 64 gives 0.78125 on
    // both axes, before the texture's own UV scale.
    const float sx = fx * texture->GetUVScaleX(), sy = fy * texture->GetUVScaleY();
    entry->texEnv->SetRawTexture(texture->GetUnscaledTextureID(), sx, sy);
    *entry->scaleOffsetValue = Vector4f(sx, sy, 0, 0);
}

Rectf GUITexture::GetScreenRect(const Rectf& c)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    const Rectf& i = m_PixelInset;
    Rectf r;
    // The left edge comes first and the width is the right edge minus it. For a camera 800 wide,
    // position 0.5, scale 0.25 and an inset of x 10, width 20, the edges are 310 and 530, so the
    // width is 220. With scale 0 the inset alone gives the size. The camera rectangle's x and y
    // are not added, so the result is relative to its corner.
    r.x = c.width * (p.x - s.x / 2) + i.x;
    r.width = c.width * (p.x + s.x / 2) + (i.x + i.width) - r.x;
    r.y = c.height * (p.y - s.y / 2) + i.y;
    r.height = c.height * (p.y + s.y / 2) + (i.y + i.height) - r.y;
    return r;
}

void GUITexture::RenderGUIElement(const Rectf& c)
{
    Texture* texture = GetTexture();
    if (texture == nullptr || !HasGfxDevice())
        return;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight(), mipLimit = MipLimit(*texture);
    // Catches a texture that was resized, or a changed mip limit, without SetTexture being called;
    // either one alters the padding scale.
    if (width != m_LastWidth || height != m_LastHeight || mipLimit != m_LastMipLimit)
    {
        m_LastWidth = width;
        m_LastHeight = height;
        m_LastMipLimit = mipLimit;
        UpdatePropertySheet();
    }
    DeviceMVPMatricesState saved;
    // Sets up the same pixel units, starting at 0, that GetScreenRect returns.
    LoadPixelMatrix(Rectf(0, 0, c.width, c.height), GetGfxDevice(), true, 0);
    DrawInRect(GetScreenRect(c));
    saved.Restore();
}

// Expects the caller to have loaded a pixel matrix in which y grows upward.
void GUITexture::DrawInRect(const Rectf& r)
{
    InitGUITextureMaterial();
    Texture* texture = GetTexture();
    if (texture == nullptr || s_GUIShader == nullptr || s_GUIShader->GetShaderLangShader() == nullptr)
        return;
    const ColorRGBA32 color(m_Color);
    const float tw = float(texture->GetDataWidth()), th = float(texture->GetDataHeight());
    // The edges are rounded, not the width, so rectangles that share an edge still meet: x 10.4
    // with width 20.3 covers 10 to 31.
    const float x0 = RoundToPixel(r.x), x3 = RoundToPixel(r.x + r.width);
    const float y0 = RoundToPixel(r.y), y3 = RoundToPixel(r.y + r.height);

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kColoredTexturedChannels, 16, 54, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices))
        return;
    // Borders keep their pixel size while the middle stretches: with a texture 64 wide, a left
    // border of 16 covers 16 pixels and u from 0 to 0.25. A border of 0 makes its cells empty, so
    // the grid also serves a plain rectangle.
    const float xs[4] = { x0, x0 + m_LeftBorder, x3 - m_RightBorder, x3 };
    const float us[4] = { 0, m_LeftBorder / tw, 1 - m_RightBorder / tw, 1 };
    // Rows run from bottom to top, matching v = 0 at the bottom of the texture.
    const float ys[4] = { y0, y0 + m_BottomBorder, y3 - m_TopBorder, y3 };
    const float vs[4] = { 0, m_BottomBorder / th, 1 - m_TopBorder / th, 1 };
    WriteGrid(static_cast<GUIVertex*>(vertices), xs, us, ys, vs, color);
    WriteNineCellIndices(static_cast<uint16_t*>(indices));
    vbo.SubmitChunk(16, 54);

    ShaderLang::IntShader& parsed = *s_GUIShader->GetShaderLangShader();
    const int passCount = parsed.GetSubShader(parsed.GetActiveSubShaderIndex()).GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = s_GUIShader->SetPass(0, pass, m_Sheet))
            vbo.DrawChunk(*channels);
}

void GUITexture::CleanupClass()
{
    // Only forgets the pointers and destroys nothing here; a later InitGUITextureMaterial would
    // create the material again.
    s_GUIShader = nullptr;
    s_GUIMaterial = nullptr;
}

// Does for a given sheet what UpdatePropertySheet does for its own, but reads the size from the
// texture itself and applies the UV scale to unpadded textures too. The texture must not be null.
void SetGUITextureProperty(ShaderLang::PropertySheet& sheet, Texture* texture)
{
    sheet.SetTexture(kMainTex, texture);
    const ShaderLang::PropertySheet::TexEnvEntry* entry = sheet.GetTexEnvEntry(kMainTex);
    if (entry == nullptr || entry->texEnv == nullptr || entry->scaleOffsetValue == nullptr)
        return;
    const int tw = texture->GetDataWidth(), th = texture->GetDataHeight();
    float sx = texture->GetUVScaleX(), sy = texture->GetUVScaleY();
    if (texture->GetDimension() == kTexDim2D && !(IsPowerOfTwo(tw) && IsPowerOfTwo(th)) && !IsNPOTTextureAllowed(texture->HasMipMap()))
    {
        float fx, fy;
        PaddedScale(*texture, tw, th, fx, fy);
        sx *= fx;
        sy *= fy;
        // Needed only for padded textures, whose raw binding must carry the combined scale.
        entry->texEnv->SetRawTexture(texture->GetUnscaledTextureID(), sx, sy);
    }
    *entry->scaleOffsetValue = Vector4f(sx, sy, 0, 0);
}

void FitBordersInto(float span, float& first, float& second)
{
    const float sum = first + second;
    // Borders that fit, or exactly fill the span, stay as they are. The absolute value allows for
    // a source rectangle with a negative size.
    if (!(sum > std::fabs(span)) || sum <= 0.0f)
        return;
    // For a span of 1, borders of 0.9 and 0.3 add up to 1.2 and become 0.75 and 0.25, which leaves
    // the middle cell no texture width.
    const float scale = std::fabs(span) / sum;
    first *= scale;
    second *= scale;
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
    int topBorder, int bottomBorder, ColorRGBA32 color, Kesto::Material* material)
{
    InitGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (!HasGfxDevice())
        return;
    const float tw = float(texture->GetDataWidth()), th = float(texture->GetDataHeight());
    const float x0 = RoundToPixel(screenRect.x), x3 = RoundToPixel(screenRect.x + screenRect.width);
    const float y0 = RoundToPixel(screenRect.y), y3 = RoundToPixel(screenRect.y + screenRect.height);
    const float uMin = sourceRect.x, uMax = sourceRect.x + sourceRect.width;
    const float vMin = sourceRect.y, vMax = sourceRect.y + sourceRect.height;

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without borders, four vertices are enough in place of the sixteen of the grid.
    const bool borders = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    if (!borders)
    {
        if (!vbo.AcquireChunk(kColoredTexturedChannels, 4, 6, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices))
            return;
        GUIVertex* v = static_cast<GUIVertex*>(vertices);
        // With y growing downward, y3 is the bottom edge and therefore gets the lowest v; swapping
        // them would turn the image upside down.
        v[0] = { Vector3f(x0, y3, 0), color, uMin, vMin };
        v[1] = { Vector3f(x3, y3, 0), color, uMax, vMin };
        v[2] = { Vector3f(x0, y0, 0), color, uMin, vMax };
        v[3] = { Vector3f(x3, y0, 0), color, uMax, vMax };
        static const uint16_t kQuad[6] = { 0, 2, 1, 1, 2, 3 };
        std::copy(kQuad, kQuad + 6, static_cast<uint16_t*>(indices));
        vbo.SubmitChunk(4, 6);
    }
    else
    {
        if (!vbo.AcquireChunk(kColoredTexturedChannels, 16, 54, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices))
            return;
        const float xs[4] = { x0, x0 + leftBorder, x3 - rightBorder, x3 };
        // Listed from y3 to y0 so that rows still run from bottom to top on screen, as WriteGrid's
        // v values expect.
        const float ys[4] = { y3, y3 - bottomBorder, y0 + topBorder, y0 };
        // Borders wider than the texture take all of it, shared in their proportion, instead
        // of reaching past its edges.
        float uLeft = leftBorder / tw, uRight = rightBorder / tw, vBottom = bottomBorder / th, vTop = topBorder / th;
        // Only the texture coordinates shrink; the borders on screen keep their pixel widths.
        FitBordersInto(uMax - uMin, uLeft, uRight);
        FitBordersInto(vMax - vMin, vBottom, vTop);
        const float us[4] = { uMin, uMin + uLeft, uMax - uRight, uMax };
        const float vs[4] = { vMin, vMin + vBottom, vMax - vTop, vMax };
        WriteGrid(static_cast<GUIVertex*>(vertices), xs, us, ys, vs, color);
        WriteNineCellIndices(static_cast<uint16_t*>(indices));
        vbo.SubmitChunk(16, 54);
    }

    Kesto::Material* m = material != nullptr ? material : s_GUIMaterial;
    if (m == nullptr)
        return;
    // The texture is written straight into the material's sheet, so the sheet has to exist first.
    if (m->GetPropertiesIfBuilt() == nullptr)
        m->BuildProperties();
    // That write bypasses the material's own setters, so the passes' cached state is marked as
    // changed before SetPass uses it. Nothing puts the previous texture back, so a material passed
    // in keeps this one.
    m->MarkPassCachesChanged();
    SetGUITextureProperty(m->GetProperties(), texture);
    const int passCount = m->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = m->SetPass(pass, 0))
            vbo.DrawChunk(*channels);
}

// The source rectangle 0, 0, 1, 1 takes the whole texture, and zero borders select the four-vertex
// path.
void DrawGUITextureSimple(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Kesto::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
    int bottomBorder, ColorRGBA32 color, Kesto::Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), leftBorder, rightBorder, topBorder, bottomBorder, color, material);
}

KESTO_IMPLEMENT_OBJECT_CLASS(GUITexture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GUITexture, nullptr, nullptr, &GUITexture::CleanupClass)
