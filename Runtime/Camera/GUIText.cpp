/*
 * Lays out a string as a cached text mesh, draws it at the transform's viewport position and
 * reports the rectangle it covers. Rendering and GetScreenRect take the same path: choose a font
 * and material, fetch the mesh, then place it either in whole pixels or in viewport units scaled
 * by the transform. The default font is shared by the texts and fills in for a missing font or
 * material. The two methods repeat the placement arithmetic, so a change to one usually has to be
 * made in the other.
 */
#include "Runtime/Camera/GUIText.h"

#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    PPtr<Font> s_DefaultFont;

    // The built-in default font, looked up until found; logs only when asked to.
    Font* FindDefaultFont(bool report, bool& foundNow)
    {
        // True only for the call that fetches the font from the resource table; later calls that
        // find it remembered report false.
        foundNow = false;
        if (Font* font = s_DefaultFont.Get())
            return font;
        // A failed lookup is not remembered, so the next call tries again.
        Font* font = GetDefaultResourceTable().GetResource<Font>("Arial.ttf");
        if (font == nullptr)
        {
            if (report)
                ErrorString("Couldn't load default font!");
            return nullptr;
        }
        s_DefaultFont = PPtr<Font>(font);
        foundNow = true;
        return font;
    }

    // Maps a point v to scale * v + translation; the translation goes into the fourth column.
    Matrix4x4f ScaleTranslate(const Vector3f& scale, const Vector3f& translation)
    {
        Matrix4x4f m;
        m.SetScale(scale);
        m.Get(0, 3) = translation.x;
        m.Get(1, 3) = translation.y;
        m.Get(2, 3) = translation.z;
        return m;
    }
}

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Anchor(0), m_Alignment(0), m_PixelOffset(0, 0), m_LineSpacing(1.0f), m_TabSize(4.0f), m_FontSize(0),
      m_FontStyle(0), m_Color(255, 255, 255, 255), m_PixelCorrect(true), m_RichText(true)
{
}

void GUIText::Reset()
{
    Super::Reset();
    m_Text.clear();
    m_Anchor = 0;
    m_Alignment = 0;
    m_PixelOffset = Vector2f(0, 0);
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelCorrect = true;
}

Font* GUIText::GetFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    // Required by the signature but not used here; this query also logs nothing when the default
    // font is missing.
    bool foundNow;
    return FindDefaultFont(false, foundNow);
}

void GUIText::SetFont(Font* font)
{
    // Stored as an instance ID, with 0 standing for no font; GetFont then falls back to the
    // default one.
    m_Font = PPtr<Font>::FromInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

void GUIText::SetMaterial(Kesto::Material* material)
{
    m_Material = PPtr<Kesto::Material>::FromInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

// Tries the text's own material, then its font's default material, then the default font's
// material. The results are either both set or both null, so a caller may test just one of them.
void GUIText::GetFontAndMaterial(Font*& font, Kesto::Material*& material) const
{
    font = m_Font.Get();
    material = m_Material.Get();
    if (font != nullptr && material == nullptr)
        material = font->m_DefaultMaterial.Get();
    if (font != nullptr && material != nullptr)
        return;
    bool foundNow;
    Font* fallback = FindDefaultFont(true, foundNow);
    if (fallback == nullptr)
    {
        font = nullptr;
        material = nullptr;
        return;
    }
    Kesto::Material* fallbackMaterial = fallback->m_DefaultMaterial.Get();
    // Logged only when the default font has just been fetched, which keeps a missing material from
    // filling the log on each drawing.
    if (foundNow && fallbackMaterial == nullptr)
    {
        ErrorString("Couldn't load default font material!");
        font = nullptr;
        material = nullptr;
        return;
    }
    // Each gap is filled separately: a text with its own material but no font keeps that material
    // and gets the default font.
    if (font == nullptr)
        font = fallback;
    if (material == nullptr)
        material = fallbackMaterial;
    if (material == nullptr)
        font = nullptr;
}

// Everything that shapes the mesh is passed in, the colour included, so a changed field takes
// effect at the next call without any notification. Callers here neither store nor free the mesh.
CachedTextMesh* GUIText::GetTextMesh(Font& font) const
{
    const UTF16String text(m_Text.c_str());
    return CachedTextMesh::Get(text, &font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing, m_RichText, m_PixelCorrect,
        m_Color, m_FontSize, m_FontStyle);
}

Vector3f GUIText::GetTransformPosition()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

Vector3f GUIText::GetTransformScale()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty() || !HasGfxDevice())
        return;
    Font* font;
    Kesto::Material* material;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return;
    CachedTextMesh* mesh = GetTextMesh(*font);
    if (mesh == nullptr)
        return;
    const float w = mesh->m_Bounds.width, h = mesh->m_Bounds.height;
    Vector2f o = mesh->GetTextOffset(Rectf(0, 0, -w, 2 * h));

    GfxDevice& device = GetGfxDevice();
    // Declared after the last early return, so each path that changes the matrices also reaches
    // Restore.
    DeviceMVPMatricesState saved;
    if (m_Alignment == 1)
        o.x += m_PixelCorrect ? std::floor(w / 2 + 0.5f) : w / 2;
    else if (m_Alignment == 2)
        o.x += w;

    const Vector3f p = GetTransformPosition();
    Matrix4x4f textMatrix;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0, 0, cameraRect.width, cameraRect.height), device, true, 0);
        // The position is rounded after the pixel offset is added: 0.5 of a width of 801 with no
        // offset is 400.5 and becomes 401.
        const Vector3f origin(std::floor(p.x * cameraRect.width + m_PixelOffset.x + 0.5f),
            std::floor(p.y * cameraRect.height + m_PixelOffset.y + 0.5f), 0);
        // The mesh grows downward while the screen's y grows upward, hence the -1.
        textMatrix = ScaleTranslate(Vector3f(1, -1, 1), Vector3f(origin.x + o.x, origin.y + o.y, 0));
    }
    else
    {
        Matrix4x4f ortho;
        // A projection of 0 to 1 on both axes lets the transform position be used directly as a
        // viewport position.
        ortho.SetOrtho(0, 1, 0, 1, -1, 100);
        device.SetProjectionMatrix(ortho.GetPtr());
        const Vector3f s = GetTransformScale();
        const float size = float(font->m_FontSize);
        // The font asset's own size sets the scale, not the text's m_FontSize: size 20 with a
        // transform scale of 0.01 gives 0.01 viewport units per mesh unit.
        const Vector3f scale(s.x * size * 0.05f, s.y * size * -0.05f, 1);
        textMatrix = ScaleTranslate(scale, Vector3f(p.x + o.x * scale.x, p.y - o.y * scale.y, 0));
    }
    // The text's placement travels in the view matrix, so the world matrix must be identity or it
    // would be applied on top.
    device.SetViewMatrix(textMatrix.GetPtr());
    device.SetWorldMatrix(Matrix4x4f::identity.GetPtr());

    const int passCount = material->GetPassCount();
    for (int pass = 0; pass < passCount; ++pass)
        if (const ChannelAssigns* channels = material->SetPass(pass, 0))
            mesh->Render(*channels);
    saved.Restore();
}

// Measures against the window size; the camera rectangle is ignored.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0, 0, 0, 0);
    Font* font;
    Kesto::Material* material;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return Rectf(0, 0, 0, 0);
    CachedTextMesh* mesh = GetTextMesh(*font);
    if (mesh == nullptr)
        return Rectf(0, 0, 0, 0);
    const float w = mesh->m_Bounds.width, h = mesh->m_Bounds.height;
    const Vector2f o = mesh->GetTextOffset(Rectf(0, 0, -w, 2 * h));
    const Rectf& window = GetRenderManager().GetWindowRect();
    const float W = window.width, H = window.height;
    const Vector3f p = GetTransformPosition();
    if (m_PixelCorrect)
    {
        const float px = std::floor(W * p.x + m_PixelOffset.x + 0.5f), py = std::floor(H * p.y + m_PixelOffset.y + 0.5f);
        // The text hangs down from py, so the lower edge of the rectangle is py - h.
        return Rectf(o.x + px, o.y + py - h, w, h);
    }
    const Vector3f s = GetTransformScale();
    const float size = float(font->m_FontSize);
    const float fx = size * 0.05f * s.x, fy = -size * 0.05f * s.y;
    const float x = (p.x + o.x * fx) * W, width = w * fx * W;
    const float top = (p.y - o.y * fy) * H, height = -(h * fy * H);
    // fy is negative for an upright text, so y becomes the lower edge: with p.y 0.5, o.y 0, fy
    // -0.01, h 10 and H 600, top is 300, height 60 and y 240.
    const float y = h * fy * H < 0 ? top - height : top;
    return Rectf(x, y, width, height);
}

KESTO_IMPLEMENT_OBJECT_CLASS(GUIText)
KESTO_IMPLEMENT_CLASS_REGISTRATION(GUIText, nullptr, nullptr, nullptr)
