/*
 * Declares a component that keeps a text, a font reference and layout settings, and defines the
 * template that reads and writes them. The inline getters return the stored values unchanged. One
 * Transfer body serves whichever transfer type it is instantiated with, so the sequence of its
 * calls fixes the order of the stored data. m_Mesh is left out of it: the mesh is derived from the
 * other fields and does not come with loaded data.
 */
#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/EngineString.h"

class Font;
class Mesh;

// Text in the scene: laid out by the text mesh generator, copied into a mesh of its own in
// world units, turned up and placed by its anchor, and drawn by the game object's mesh renderer.
class TextMesh : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(TextMesh, Kesto::Component, 102, false)
public:
    TextMesh(MemoryLabel label, ObjectCreationMode mode);
    ~TextMesh() override;

    void Reset() override;
    void AwakeAfterLoad(int mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Mesh* GetMesh();
    Font* GetFont() const;
    void ApplyToMesh();
    void SetupMeshRenderer();

    const EngineString& GetText() const { return m_Text; }
    // The stored font (none: 0), unlike GetFont, which falls back to the built-in one.
    PPtr<Font> GetFontReference() const { return m_Font; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontStyle() const { return m_FontStyle; }
    float GetOffsetZ() const { return m_OffsetZ; }
    int GetAlignment() const { return m_Alignment; }
    int GetAnchor() const { return m_Anchor; }
    float GetCharacterSize() const { return m_CharacterSize; }
    float GetLineSpacing() const { return m_LineSpacing; }
    float GetTabSize() const { return m_TabSize; }
    bool GetRichText() const { return m_RichText; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetText(const EngineString& text);
    void SetFont(PPtr<Font> font);
    void SetFontSize(int size);
    void SetFontStyle(int style);
    void SetOffsetZ(float offset);
    void SetAlignment(int alignment);
    void SetAnchor(int anchor);
    void SetCharacterSize(float size);
    void SetLineSpacing(float spacing);
    void SetTabSize(float size);
    void SetRichText(bool richText);
    void SetColor(ColorRGBA32 color);

    static void InitializeClass();
    static void CleanupClass() {}

private:
    EngineString m_Text;
    PPtr<Font> m_Font;
    float m_OffsetZ;
    // Alignment and anchor are 16 bits wide here although their accessors use int. Transfer passes
    // the members themselves, so another type would change the size of the stored data.
    int16_t m_Alignment;
    int16_t m_Anchor;
    float m_CharacterSize;
    float m_LineSpacing;
    float m_TabSize;
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_RichText;
    Mesh* m_Mesh;
};

template<class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    // The string can end on any byte, so padding goes in before the float that follows.
    transfer.Align();
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    // The same holds after the single bool: m_Font starts on an aligned position again. A field
    // added between them has to keep this step behind the last small value.
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

void RegisterClass_TextMesh();
void InstallTextMeshClassImplementation();
