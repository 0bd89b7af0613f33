/*
 * Holds the settings of a screen text and the order in which they are serialized. The fields are
 * public and read afresh at each drawing or measurement, so writing one needs no follow-up call.
 * Font and material are held as references that may resolve to null, and GetFontAndMaterial
 * supplies the fallbacks.
 */
#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

class CachedTextMesh;
class Font;
namespace Kesto { class Material; }

// A text drawn on top of a camera's image at its transform's viewport position, in whole
// screen pixels (pixel correction) or scaled by the transform.
class GUIText : public GUIElement
{
    KESTO_DECLARE_OBJECT_CLASS(GUIText, GUIElement, 132, false)
public:
    GUIText(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Font* GetFont() const;
    void SetFont(Font* font);
    void SetMaterial(Kesto::Material* material);
    // Both null when no font or material can be found.
    void GetFontAndMaterial(Font*& font, Kesto::Material*& material) const;

    EngineString m_Text;
    int16_t m_Anchor;
    // 1 shifts the drawn text by half its width, 2 by its full width, other values not at all.
    int16_t m_Alignment;
    // Added in pixels, and only under pixel correction.
    Vector2f m_PixelOffset;
    float m_LineSpacing;
    float m_TabSize;
    PPtr<Font> m_Font;
    PPtr<Kesto::Material> m_Material;
    // Goes into the mesh layout; without pixel correction the drawing scale uses the font's own
    // size instead.
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect;
    bool m_RichText;

private:
    CachedTextMesh* GetTextMesh(Font& font) const;
    Vector3f GetTransformPosition();
    Vector3f GetTransformScale();
};

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    // A remap pass deals only with object references, so plain values are skipped and the two PPtr
    // fields stay outside the conditions.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Text, "m_Text", 2048);
        // The string has a variable length, so the stream is aligned again before the fixed-size
        // fields.
        transfer.Align();
        transfer.Transfer(m_Anchor, "m_Anchor", 2048);
        transfer.Transfer(m_Alignment, "m_Alignment", 2048);
        transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_TabSize, "m_TabSize");
    }
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Color, "m_Color");
        transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
        transfer.Transfer(m_RichText, "m_RichText");
        // Realigns after the two bools.
        transfer.Align();
    }
}

void RegisterClass_GUIText();
