/*
 * Shows a string as a mesh on the MeshRenderer of the same game object. ApplyToMesh asks
 * CachedTextMesh for the laid-out text, then copies it, scaled and shifted, into a mesh that this
 * component creates and destroys itself. The setters store a changed value and call ApplyToMesh at
 * once, so the mesh follows the fields. The renderer is given the mesh on awake, at each rebuild
 * and when a component is added.
 */
#include "Runtime/Filters/Misc/TextMesh.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Misc/RegisterAllClasses.h"

TextMesh::TextMesh(MemoryLabel label, ObjectCreationMode mode)
    : Kesto::Component(label, mode),
      m_OffsetZ(0.0f),
      m_Alignment(0),
      m_Anchor(0),
      m_CharacterSize(1.0f),
      m_LineSpacing(1.0f),
      m_TabSize(4.0f),
      m_FontSize(0),
      m_FontStyle(0),
      m_Color(255, 255, 255, 255),
      m_RichText(true),
      m_Mesh(nullptr)
{
}

TextMesh::~TextMesh()
{
    // Just the mesh made by GetMesh belongs to this object; the cached text mesh and the font are
    // left alone.
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_CharacterSize = 1.0f;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

void TextMesh::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && go->IsActive())
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

Mesh* TextMesh::GetMesh()
{
    // The mesh is made on first use and then kept, so rebuilds refill the same object. The result
    // is null if creation failed, which ApplyToMesh checks.
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemFont, kRegisterNow));
        if (m_Mesh != nullptr)
        {
            m_Mesh->Reset();
            m_Mesh->AwakeAfterLoad(4);
            m_Mesh->SetHideFlags(13);
        }
    }
    return m_Mesh;
}

Font* TextMesh::GetFont() const
{
    Font* font = m_Font;
    return font != nullptr ? font : GetBuiltinFont();
}

namespace
{
    MeshRenderer* FindMeshRenderer(Kesto::GameObject* go)
    {
        // Null stands for either no game object or no MeshRenderer on it; callers then leave the
        // assignment out.
        return go != nullptr ? static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::GetClassIDStatic())) : nullptr;
    }
}

void TextMesh::SetupMeshRenderer()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive())
        return;
    if (MeshRenderer* renderer = FindMeshRenderer(go))
        renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    if (mesh == nullptr)
        return;
    const UTF16String text(m_Text.c_str());
    CachedTextMesh* entry = CachedTextMesh::Get(text, font, m_Anchor, m_Alignment, 0.0f, m_TabSize, m_LineSpacing,
        m_RichText, false, m_Color, m_FontSize, m_FontStyle);
    // Without a cached layout the mesh keeps what it held before.
    if (entry == nullptr || entry->m_Mesh == nullptr)
        return;
    const float w = entry->m_Bounds.width, h = entry->m_Bounds.height;
    Vector2f offset = entry->GetTextOffset(Rectf(0, 0, -w, 2 * h));
    // The shift depends on the text's width: for w = 10, alignment 1 adds 5 and alignment 2 adds
    // 10. It is in unscaled text units, like the rest of the offset.
    if (m_Alignment == 1)
        offset.x += w / 2;
    else if (m_Alignment == 2)
        offset.x += w;
    const float s = m_CharacterSize * (font != nullptr ? font->m_PixelScale : 1.0f);
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(s * offset.x, s * offset.y, m_OffsetZ));
    // The y axis is flipped here. Scaling comes before the move, so the offset above is multiplied
    // by s itself, while m_OffsetZ is used as it stands. With s = 2 and offset (1, 0), the point
    // (3, 4) lands at (8, -8).
    scale.SetScale(Vector3f(s, -s, s));
    const Matrix4x4f matrix = translate * scale;
    mesh->CopyTransformed(*entry->m_Mesh, matrix);
    const Rectf& b = entry->m_Bounds;
    MinMaxAABB box;
    // The matrix only scales and moves, so two opposite corners are enough. Encapsulate sorts out
    // minimum and maximum after the flip in y.
    box.Encapsulate(matrix.MultiplyPoint3(Vector3f(b.x, b.y, 0)));
    box.Encapsulate(matrix.MultiplyPoint3(Vector3f(b.x + b.width, b.y + b.height, 0)));
    mesh->SetLocalAABB(AABB(box));
    if (MeshRenderer* renderer = FindMeshRenderer(GetGameObjectPtr()))
        renderer->SetSharedMesh(PPtr<Mesh>(mesh));
}

// An equal value returns early and saves a rebuild. The field must be stored before ApplyToMesh,
// which reads the fields and takes no arguments.
#define KESTO_TEXTMESH_SETTER(Name, Type, Field) \
    void TextMesh::Name(Type value) \
    { \
        if (Field == value) \
            return; \
        Field = value; \
        ApplyToMesh(); \
    }
KESTO_TEXTMESH_SETTER(SetFont, PPtr<Font>, m_Font)
KESTO_TEXTMESH_SETTER(SetFontSize, int, m_FontSize)
KESTO_TEXTMESH_SETTER(SetFontStyle, int, m_FontStyle)
KESTO_TEXTMESH_SETTER(SetOffsetZ, float, m_OffsetZ)
KESTO_TEXTMESH_SETTER(SetCharacterSize, float, m_CharacterSize)
KESTO_TEXTMESH_SETTER(SetLineSpacing, float, m_LineSpacing)
KESTO_TEXTMESH_SETTER(SetTabSize, float, m_TabSize)
KESTO_TEXTMESH_SETTER(SetRichText, bool, m_RichText)
KESTO_TEXTMESH_SETTER(SetColor, ColorRGBA32, m_Color)
#undef KESTO_TEXTMESH_SETTER

void TextMesh::SetText(const EngineString& text)
{
    if (m_Text == text)
        return;
    m_Text = text;
    ApplyToMesh();
}

void TextMesh::SetAlignment(int alignment)
{
    if (m_Alignment == alignment)
        return;
    // The field has 16 bits, so the value must fit in an int16_t to be kept unchanged; SetAnchor
    // stores its value the same way.
    m_Alignment = int16_t(alignment);
    ApplyToMesh();
}

void TextMesh::SetAnchor(int anchor)
{
    if (m_Anchor == anchor)
        return;
    m_Anchor = int16_t(anchor);
    ApplyToMesh();
}

namespace
{
    void OnDidAddComponent(Object* receiver, int, MessageData&)
    {
        // The cast is unchecked and relies on the callback being registered under this class's ID.
        // It gives the mesh to a MeshRenderer that arrives after the text.
        static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
    }
}

void TextMesh::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnDidAddComponent, &OnDidAddComponent, MessageIdentifier::kComponentParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(TextMesh)
KESTO_IMPLEMENT_CLASS_REGISTRATION(TextMesh, &TextMesh::InitializeClass, nullptr, &TextMesh::CleanupClass)

void InstallTextMeshClassImplementation()
{
    InstallEngineClassImplementation(TextMesh::GetClassIDStatic(), &RegisterClass_TextMesh, &TextMesh::RegisterClassStatic);
}
