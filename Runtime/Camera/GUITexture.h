#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Math/Color.h"

class Texture;
namespace Kesto { class Material; }
namespace ShaderLang { class PropertySheet; }

// A texture drawn as a screen rectangle: the transform gives its centre and size in viewport
// units, the pixel inset adds pixels, and fixed-size borders split it into nine cells.
class GUITexture : public GUIElement
{
    KESTO_DECLARE_OBJECT_CLASS(GUITexture, GUIElement, 131, false)
public:
    GUITexture(MemoryLabel label, ObjectCreationMode mode);
    ~GUITexture() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color);
    Rectf& GetPixelInset() { return m_PixelInset; }
    int m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder;

    void UpdatePropertySheet();
    void DrawInRect(const Rectf& rect);
    const ShaderLang::PropertySheet* GetPropertySheet() const { return m_Sheet; }

    static void CleanupClass();

private:
    PPtr<Texture> m_Texture;
    ColorRGBA m_Color;
    Rectf m_PixelInset;
    ShaderLang::PropertySheet* m_Sheet;
    int m_LastWidth, m_LastHeight, m_LastMipLimit;
};

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 2048);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Color, "m_Color", 2048 | 0x200000);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

// A textured rectangle in GUI pixels (y grows downward) with a source rectangle, borders, a
// vertex colour and a material (the GUI material when null).
// Two borders of a texture rectangle, in texture coordinates, shrunk in their proportion when
// together they exceed the rectangle's span.
void FitBordersInto(float span, float& first, float& second);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder, int rightBorder,
    int topBorder, int bottomBorder, ColorRGBA32 color, Kesto::Material* material);
void DrawGUITextureSimple(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Kesto::Material* material);
void DrawGUITextureWithBorders(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
    int bottomBorder, ColorRGBA32 color, Kesto::Material* material);
// Binds the texture as "_MainTex" of the sheet with the scale a padded texture needs.
void SetGUITextureProperty(ShaderLang::PropertySheet& sheet, Texture* texture);
// The built-in GUI shader and its hidden material, made on first need.
void InitGUITextureMaterial();
Kesto::Material* GetGUITextureMaterial();

void RegisterClass_GUITexture();
